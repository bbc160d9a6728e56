// SPDX-License-Identifier: GPL-3.0-or-later
// Whose home and whose items: another user's home is only read, never
// changed, and another user's items in one's own home are listed as skipped.
#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <regex>

#include "cli_run_fixture.h"

namespace tidemark::test {
namespace {

// Hands files in the fixture's home to another user, then runs the program to see what it refuses,
// skips or leaves alone. One test gives away the entire home and expects acting commands to fail
// while looking still works; the other gives away a single folder and expects only that item to be
// left out. Changing owners needs root, so both tests skip without it. This id must resolve to the
// name nobody, which the expected refusal contains.
constexpr uid_t kNobody = 65534;

// lchown changes a symbolic link itself, not its target. The assertion ends only this helper, so a
// failed change is reported but the calling test goes on.
void giveTo(const fs::path& path, uid_t owner) { ASSERT_EQ(::lchown(path.c_str(), owner, owner), 0) << path; }

TEST_F(CliRun, AnotherUsersHomeIsReadButNeverChanged) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the home to another user";
  giveTo(home(), kNobody);
  for (const auto& entry : fs::recursive_directory_iterator(home())) giveTo(entry.path(), kNobody);

  const std::string refusal =
      "tidemark-cli: the home folder \"" + home().string() + "\" belongs to user nobody; run as that user\n";
  // Each command here would change the home. Those that ask for consent get it through --yes or
  // -y, so the owner check is the only thing left to stop them; restore is tried without it.
  const std::vector<std::vector<std::string>> acting = {
      {"clean", "--rules", rules(), "--category", "logs", "--yes"},
      {"clean", "--rules", rules(), "--recommended", "-yj"},
      {"restore"},
      {"restore", "--cleanup", "1", "--json"},
      {"trash", "--remove", "--yes"},
      {"remove", "--yes", (home() / "Library/Caches/com.example.a").string()},
  };
  for (const auto& args : acting) {
    const ProcessOutput out = run(args);
    EXPECT_EQ(out.exitStatus, 2) << args.back();
    EXPECT_EQ(out.standardError, refusal);
    // Holds for the JSON variants too: a refusal prints no report.
    EXPECT_TRUE(out.standardOutput.empty()) << out.standardOutput;
  }

  // Scanning and looking stay allowed; every item there is the owner's.
  const auto scan = runJson({"scan", "--rules", rules(), "--json"});
  // Stops here on a different count, because the lines below index both categories.
  ASSERT_EQ(scan["categories"].size(), 2u) << scan.dump();
  EXPECT_TRUE(scan["categories"][0]["items"].empty());
  EXPECT_EQ(scan["categories"][0]["skipped"].size(), 2u);
  EXPECT_EQ(scan["categories"][1]["skipped"][0]["reason"], "notYours");
  // The same kinds of command without --yes only show what they would do, so they succeed.
  EXPECT_EQ(run({"clean", "--rules", rules(), "--category", "logs"}).exitStatus, 0);
  EXPECT_EQ(run({"trash"}).exitStatus, 0);
  EXPECT_EQ(run({"trash", "--remove"}).exitStatus, 0);
  EXPECT_EQ(run({"remove", (home() / "Library/Caches/com.example.a").string()}).exitStatus, 0);

  // Looking must not leave a trace either: neither of these folders may be created.
  EXPECT_FALSE(fs::exists(home() / ".Trash"));
  EXPECT_FALSE(fs::exists(home() / ".local"));
  EXPECT_EQ(readText(home() / "Library/Logs/app/today.log"), "log line");
}

TEST_F(CliRun, ItemsNotYoursAreListedAsSkipped) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give an item to another user";
  const fs::path theirs = home() / "Library/Logs/app";
  // Only the folder changes hands, not the log inside it, so the owner of the item itself decides.
  giveTo(theirs, kNobody);

  const ProcessOutput plan = run({"clean", "--rules", rules(), "--category", "logs"});
  EXPECT_EQ(plan.exitStatus, 0) << plan.standardError;
  // regex_match must cover the entire output, so any additional line fails; only the spacing and
  // the size are left open.
  EXPECT_TRUE(std::regex_match(
      plan.standardOutput,
      std::regex("skip +[0-9]+ KB  " + theirs.string() +
                 "  \\(not yours\\)\n\n"
                 "Nothing would be removed: no item is selected; 1 item skipped \\(not yours\\)\\.\n")))
      << plan.standardOutput;

  const std::string scan = run({"scan", "--rules", rules(), "-v"}).standardOutput;
  EXPECT_TRUE(
      std::regex_search(scan, std::regex("\n    not yours \\(skipped\\) +1 item +[0-9]+ KB\n    skip +[0-9]+ KB  app  "
                                         "\\(.+\\)\n +" +
                                         theirs.string() + "\n")))
      << scan;
  // The JSON plan still lists both categories although only logs was chosen, hence index 1.
  const auto plannedJson = runJson({"clean", "--rules", rules(), "--category", "logs", "--json"});
  EXPECT_EQ(plannedJson["categories"][1]["skipped"][0]["path"], theirs.string());

  // Mixes removable and foreign items: the two caches are trashed while the folder is reported, so
  // one skipped item does not hold up the rest.
  const auto report = runJson({"clean", "--rules", rules(), "--category", "caches", "--category", "logs", "-y", "-j"});
  EXPECT_EQ(report["trashed"].size(), 2u);
  ASSERT_EQ(report["skipped"].size(), 1u) << report.dump();
  EXPECT_EQ(report["skipped"][0]["path"], theirs.string());
  EXPECT_EQ(report["skipped"][0]["reason"], "notYours");

  const ProcessOutput text = run({"clean", "--rules", rules(), "--category", "logs", "-y"});
  // Having nothing to remove because everything was skipped counts as success.
  EXPECT_EQ(text.exitStatus, 0) << text.standardError;
  EXPECT_EQ(text.standardOutput, "Nothing was removed.\nSkipped: " + theirs.string() + " (not yours)\n");
  EXPECT_EQ(readText(theirs / "today.log"), "log line");
}

}  // namespace
}  // namespace tidemark::test
