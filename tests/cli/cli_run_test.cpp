// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the real tidemark-cli binary on small homes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <iomanip>
#include <map>
#include <regex>
#include <sstream>

#include "cli_run_fixture.h"
#include "format/byte_count.h"
#include "platform/process/process.h"
#include "support/temp_home.h"

namespace tidemark::test {
namespace {

// Drives the built program from outside and checks its exit status, its two output streams and the
// files it leaves in a throwaway home. SetUp gives a test a fresh home and a two-rule catalogue;
// run() adds the home's options after the command word, and run(args, false) passes the arguments
// untouched. Runs within a test share state through the disk: a clean with --yes fills the Trash
// and the history that later trash and restore runs read, so their order matters. Status 1 stands
// for work or output that fell short, 2 for a refused request.
TEST_F(CliRun, ScanReportsCategoriesItemsAndSelection) {
  // Stating the access on the command line fixes the fullDiskAccess field below, whatever the
  // machine running the test would answer.
  const auto json = runJson({"scan", "--rules", rules(), "--full-disk-access", "no", "--json"});
  ASSERT_TRUE(json.is_object());
  EXPECT_EQ(json["home"], home().string());
  EXPECT_EQ(json["fullDiskAccess"], false);
  ASSERT_EQ(json["categories"].size(), 2u);
  const auto& caches = json["categories"][0];
  EXPECT_EQ(caches["id"], "caches");
  EXPECT_EQ(caches["risk"], "safe");
  EXPECT_EQ(caches["action"], "moveToTrash");
  ASSERT_EQ(caches["items"].size(), 2u);
  // com.example.a comes first by size (8 KB against a few bytes of text) and also by name, so this
  // does not settle which of the two orders the program uses.
  const auto& first = caches["items"][0];
  EXPECT_EQ(first["path"], (home() / "Library/Caches/com.example.a").string());
  EXPECT_EQ(first["name"], "com.example.a");
  // The whole object is compared, so an additional key in the scope would fail here.
  EXPECT_EQ(first["scope"], (nlohmann::json{{"kind", "standard"}}));
  EXPECT_TRUE(first["selected"]);
  EXPECT_TRUE(first["detail"].is_string());
  // The risk decides the starting tick: items of the "safe" caches start selected, the one of the
  // "review" logs does not.
  EXPECT_FALSE(json["categories"][1]["items"][0]["selected"]);
  // The log file counts in the total but not in the selection. With 4 KB blocks that is 8 + 4 + 4
  // = 16 KB in total against 8 + 4 = 12 KB selected.
  EXPECT_GT(json["totalBytes"].get<std::int64_t>(), json["selectedBytes"].get<std::int64_t>());
}

TEST_F(CliRun, ListShowsEachCategorysIdTitleRiskAndAction) {
  // The command reads a catalogue and no home, so run() is told to leave out the home's options.
  const ProcessOutput json = run({"list", "--rules", rules(), "--json"}, false);
  EXPECT_EQ(json.exitStatus, 0) << json.standardError;
  // Comparing parsed documents ignores spacing and the order of keys, but a missing or additional
  // field still fails.
  EXPECT_EQ(nlohmann::json::parse(json.standardOutput, nullptr, false),
            nlohmann::json::parse(R"([{"id":"caches","title":"App Caches","risk":"safe","action":"moveToTrash"},
                                      {"id":"logs","title":"Logs","risk":"review","action":"moveToTrash"}])"));

  const ProcessOutput text = run({"list", "--rules", rules()}, false);
  // A column is as wide as its longest cell plus two spaces: "caches" has 6 letters, so TITLE
  // starts at the ninth character, and "App Caches" with 10 puts RISK 12 further on.
  EXPECT_EQ(text.standardOutput,
            "ID      TITLE       RISK    ACTION\n"
            "caches  App Caches  safe    move to Trash\n"
            "logs    Logs        review  move to Trash\n");

  // The shipped catalogue, with the one category deleted for good.
  const auto shipped = nlohmann::json::parse(run({"list", "--json"}, false).standardOutput, nullptr, false);
  // Looked up by id, so that rules may be added to the shipped catalogue or reordered without
  // breaking this test.
  const auto trash = std::find_if(shipped.begin(), shipped.end(), [](const auto& c) { return c["id"] == "trash"; });
  ASSERT_NE(trash, shipped.end()) << shipped.dump();
  EXPECT_EQ((*trash)["action"], "deletePermanently");

  // A title where an id belongs is refused with the ids to choose from.
  const ProcessOutput unknown = run({"clean", "--rules", rules(), "--category", "App Caches"});
  // The status is 2 although --yes was not given: the name is checked even when nothing would be
  // moved.
  EXPECT_EQ(unknown.exitStatus, 2);
  EXPECT_NE(unknown.standardError.find("unknown category \"App Caches\"; the ids are: caches, logs"), std::string::npos)
      << unknown.standardError;
}

TEST_F(CliRun, HelpDescribesEveryCommandAndVersionNamesIt) {
  const ProcessOutput help = run({"--help"}, false);
  EXPECT_EQ(help.exitStatus, 0);
  for (const char* command : {"list", "scan", "inspect", "remove", "clean", "trash", "restore"}) {
    const std::string line = "\n  " + std::string(command) + " ";
    const auto at = help.standardOutput.find(line);
    // This has to stop the test on a miss, because the next line computes an offset from the
    // position found.
    ASSERT_NE(at, std::string::npos) << command;
    // The description must begin within the 12 characters after the name and its space, which
    // leaves room for the padding that lines the descriptions up.
    EXPECT_NE(help.standardOutput.substr(at + line.size(), 12).find_first_not_of(' '), std::string::npos) << command;
  }
  EXPECT_NE(help.standardOutput.find("-j, --json"), std::string::npos);
  EXPECT_NE(help.standardOutput.find("-y, --yes"), std::string::npos);

  const ProcessOutput version = run({"--version"}, false);
  EXPECT_EQ(version.exitStatus, 0);
  // TIDEMARK_VERSION is a string literal joined at compile time, so the test and the program have
  // to be built with the same version.
  EXPECT_EQ(version.standardOutput, "tidemark-cli " TIDEMARK_VERSION "\n");
}

TEST_F(CliRun, CleanTouchesNothingWithoutYesAndRestorePutsEverythingBack) {
  const ProcessOutput plan = run({"clean", "--rules", rules(), "--category", "logs", "--category", "caches"});
  EXPECT_EQ(plan.exitStatus, 0) << plan.standardError;
  EXPECT_TRUE(fs::exists(home() / "Library/Logs/app/today.log"));
  // The plan does not even create the Trash folder, which would itself be a change to the home.
  EXPECT_FALSE(fs::exists(home() / ".Trash"));

  const auto report = runJson({"clean", "--rules", rules(), "--category", "logs", "--category", "caches", "-y", "-j"});
  // Naming a category selects its items even where a scan leaves them unticked, as with logs. The
  // three are the two cache folders and Library/Logs/app.
  EXPECT_EQ(report["trashed"].size(), 3u);
  EXPECT_TRUE(report["failures"].empty());
  EXPECT_FALSE(fs::exists(home() / "Library/Logs/app"));

  const auto trash = runJson({"trash", "--json"});
  ASSERT_EQ(trash.size(), 1u);
  // The two categories were cleaned in one run, so they are one cleanup of three items and one
  // restore brings back both.
  EXPECT_EQ(trash[0]["items"].size(), 3u);

  const auto restored = runJson({"restore", "--json"});
  EXPECT_EQ(restored["restoredCount"], 3);
  EXPECT_EQ(readText(home() / "Library/Logs/app/today.log"), "log line");
  EXPECT_EQ(readText(home() / "Library/Caches/com.example.b/data.txt"), "cached text");
  // The blob is checked by its space on disk, the measure SetUp created it with, and the two text
  // files by their content.
  EXPECT_EQ(allocatedBytes(home() / "Library/Caches/com.example.a/blob"), 8192);
  // A cleanup that was put back in full is no longer listed.
  EXPECT_TRUE(runJson({"trash", "--json"}).empty());
}

TEST_F(CliRun, NamesThatWouldGarbleTheTerminalAreQuotedInTextOnly) {
  // The name holds a line break, the escape sequence that clears a terminal, and a byte that is
  // not valid UTF-8, which are three different ways to spoil a listing.
  const std::string name = "evil\n\x1b[2Jname\xff";
  writeText(home() / "Library/Caches" / name, "cached");
  const ProcessOutput text = run({"clean", "--rules", rules(), "--category", "caches"});
  // The expected form is the shell's $'...' quoting: the line break becomes \n, the escape
  // character \033 and the byte 0xff \377, both in octal. Pasted into bash it names the same file
  // again.
  EXPECT_NE(text.standardOutput.find("$'" + (home() / "Library/Caches").string() + R"(/evil\n\033[2Jname\377')"),
            std::string::npos)
      << text.standardOutput;
  // The raw escape character must be absent from the whole output, not just from the line that
  // names this item.
  EXPECT_EQ(text.standardOutput.find('\x1b'), std::string::npos);

  const auto json = runJson({"scan", "--rules", rules(), "--json"});
  const auto& items = json["categories"][0]["items"];
  // JSON keeps the real name, with its control characters escaped by the format. The comparison
  // stops before the last byte, since 0xff alone is not UTF-8 and cannot stand in JSON text as it
  // is.
  EXPECT_TRUE(std::any_of(items.begin(), items.end(), [](const auto& item) {
    return item["name"].template get<std::string>().starts_with("evil\n\x1b[2Jname");
  })) << items.dump();
}

TEST_F(CliRun, ALongNameTakenInTheTrashIsShortened) {
  // 6 + 244 + 5 = 255 bytes, the longest file name that common Linux file systems take, so a
  // number cannot be added without removing something.
  const std::string name = "cache-" + std::string(244, 'x') + ".data";  // 255 bytes
  // The first round puts the name into the Trash, and the second meets it there. The differing
  // content tells the two files apart afterwards.
  for (int round = 0; round < 2; ++round) {
    writeText(home() / "Library/Caches" / name, "round " + std::to_string(round));
    const auto report = runJson({"clean", "--rules", rules(), "--category", "caches", "--yes", "--json"});
    EXPECT_TRUE(report["failures"].empty()) << report.dump();
  }
  EXPECT_EQ(readText(home() / ".Trash" / name), "round 0");
  // The number goes before the extension and two of the x's make room for it: 6 + 242 + 2 + 5 is
  // 255 again.
  EXPECT_EQ(readText(home() / ".Trash" / ("cache-" + std::string(242, 'x') + " 2.data")), "round 1");
}

TEST_F(CliRun, InspectListsGroupsAndRejections) {
  makeBundle(home() / "Applications/Editor.app", {{"CFBundleIdentifier", "com.example.editor"}});
  makeFile(home() / "Library/Caches/com.example.editor/x", 4096);
  // One input can be removed and one is refused. The status is still 0, which runJson checks, and
  // the answer has both a group and a rejection.
  const auto json = runJson({"inspect", "--full-disk-access", "yes", "--json",
                             (home() / "Applications/Editor.app").string(), (home() / "Documents").string()});
  ASSERT_EQ(json["groups"].size(), 1u);
  const auto& group = json["groups"][0];
  EXPECT_EQ(group["bundleID"], "com.example.editor");
  // The app itself is the first entry and what it left behind follows, with a scope that carries
  // the bundle id it was matched by.
  EXPECT_EQ(group["entries"][0]["scope"]["kind"], "application");
  EXPECT_EQ(group["entries"][1]["scope"],
            (nlohmann::json{{"kind", "appLeftover"}, {"bundleID", "com.example.editor"}}));
  EXPECT_EQ(json["rejected"],
            (nlohmann::json::array({{{"path", (home() / "Documents").string()}, {"reason", "protectedLocation"}}})));
}

// An entry that starts unticked carries its reason; the total counts what is
// ticked against all that was found.
TEST_F(CliRun, InspectSaysWhyAnEntryStartsUntickedAndWhatItWouldRemove) {
  const fs::path app = home() / "Applications/Editor.app";
  makeBundle(app, {{"CFBundleIdentifier", "com.example.editor"}});
  makeFile(home() / "Library/Caches/com.example.editor/x", 8192);
  makeFile(home() / "Library/Containers/com.example.editor/data", 4096);
  makeFile(home() / "Library/Caches/Editor/y", 4096);
  // The access answer changes just the container's entry. The cache folder named "Editor" matches
  // by name and stays unticked in both rounds, so the ticked count is 2 without access (the app
  // and its cache) and 3 with it.
  struct Case {
    std::string fullDiskAccess;
    std::string containerNote;
    std::size_t ticked;
  };
  for (const Case& c : {Case{"no", "  (needs Full Disk Access)", 2}, Case{"yes", "", 3}}) {
    const std::vector<std::string> args{"inspect", "--full-disk-access", c.fullDiskAccess, app.string()};
    const std::string text = run(args).standardOutput;
    std::vector<std::string> jsonArgs = args;
    jsonArgs.push_back("--json");
    const auto entries = runJson(jsonArgs)["groups"][0]["entries"];
    ASSERT_EQ(entries.size(), 4u) << entries.dump();
    // Maps a path to the remark expected at the end of its row. Looking it up with at() throws on
    // a path that is not listed here, so an unexpected entry fails the test.
    const std::map<fs::path, std::string> notes = {{app, ""},
                                                   {home() / "Library/Caches/com.example.editor", ""},
                                                   {home() / "Library/Containers/com.example.editor", c.containerNote},
                                                   {home() / "Library/Caches/Editor", "  (matched by name only)"}};
    // The sums are built from the JSON sizes and then looked for in the text, so the two forms of
    // the review have to agree with each other.
    std::int64_t tickedBytes = 0;
    std::int64_t allBytes = 0;
    for (const auto& entry : entries) {
      const bool ticked = entry["preselected"];
      const std::int64_t size = entry["size"];
      allBytes += size;
      tickedBytes += ticked ? size : 0;
      std::ostringstream row;
      // Rebuilds the row as printed: a size is right-aligned in 10 characters, so "8 KB" is
      // preceded by six spaces.
      row << "  " << (ticked ? "[x] " : "[ ] ") << std::setw(10) << formatByteCount(size) << "  "
          << entry["path"].get<std::string>() << notes.at(entry["path"].get<std::string>()) << '\n';
      EXPECT_NE(text.find(row.str()), std::string::npos) << row.str() << "in\n" << text;
    }
    const std::string total = "\nWould remove the " + std::to_string(c.ticked) + " ticked items, " +
                              formatByteCount(tickedBytes) + ", of 4 found (" + formatByteCount(allBytes) +
                              " in all).\n";
    // The total has to be the very last line, hence ends_with rather than a search.
    EXPECT_TRUE(text.ends_with(total)) << text;
  }
}

TEST_F(CliRun, InspectNamesTheCopyThatStaysWithTheDataItUses) {
  const fs::path current = home() / "Applications/Editor.app";
  const fs::path old = home() / "Applications/Old/Editor.app";
  makeBundle(current, {{"CFBundleIdentifier", "com.example.editor"}});
  // Both copies have the same bundle id, so the cache belongs to either of them. Only the old copy
  // is given to inspect below, and the current one has to be found by the program.
  makeBundle(old, {{"CFBundleIdentifier", "com.example.editor"}});
  const fs::path cache = home() / "Library/Caches/com.example.editor";
  makeFile(cache / "x", 4096);

  const std::string text = run({"inspect", old.string()}).standardOutput;
  EXPECT_NE(text.find("  " + cache.string() + "  (also used by another copy: " + current.string() + ")\n"),
            std::string::npos)
      << text;
  const auto entries = runJson({"inspect", "--json", old.string()})["groups"][0]["entries"];
  ASSERT_EQ(entries.size(), 2u) << entries.dump();
  // The first entry is the old copy itself, which is not shared; the second is the cache that the
  // remaining copy still uses.
  EXPECT_EQ(entries[0]["otherCopy"], nullptr);
  EXPECT_EQ(entries[1]["otherCopy"], current.string());
  // Shared data starts unticked, as removing it would take it away from the copy that stays.
  EXPECT_EQ(entries[1]["preselected"], false);
}

// A total never names an amount of nothing.
TEST_F(CliRun, InspectTotalLeavesOutASizeOfNothing) {
  writeText(home() / "Downloads/empty.txt", "");
  makeFile(home() / "Downloads/report.pdf", 8192);
  // The first case has nothing to measure, so the amount is dropped and "item" is singular. In the
  // second the empty file counts among the 2 items but adds nothing to the 8 KB.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"Downloads/empty.txt"}, "\nWould remove 1 item.\n"},
      {{"Downloads/empty.txt", "Downloads/report.pdf"}, "\nWould remove 2 items, " + formatByteCount(8192) + ".\n"},
  };
  for (const auto& [inputs, total] : cases) {
    std::vector<std::string> args{"inspect"};
    for (const auto& input : inputs) args.push_back((home() / input).string());
    const ProcessOutput out = run(args);
    EXPECT_EQ(out.exitStatus, 0) << out.standardError;
    EXPECT_TRUE(out.standardOutput.ends_with(total)) << out.standardOutput;
  }
}

TEST_F(CliRun, InspectListsAMissingPathAsRefusedAndInspectsTheOthers) {
  writeText(home() / "Downloads/notes.txt", "notes");
  const fs::path missing = home() / "Downloads/gone.txt";
  // The missing path is given twice, first and last, to show that it is reported once.
  const std::vector<std::string> args{"inspect", missing.string(), (home() / "Downloads/notes.txt").string(),
                                      (home() / "Documents").string(), missing.string()};
  const ProcessOutput text = run(args);
  // One removable input is enough for status 0. The refused ones are part of the answer on
  // standard output, so standard error stays empty.
  EXPECT_EQ(text.exitStatus, 0) << text.standardError;
  EXPECT_TRUE(text.standardError.empty()) << text.standardError;
  EXPECT_TRUE(text.standardOutput.starts_with("Files and folders\n  [x] ")) << text.standardOutput;
  // Documents is listed before the missing file although it was given after it: protected
  // locations come first, then missing paths.
  EXPECT_NE(
      text.standardOutput.find("Refused (protected location): " + (home() / "Documents").string() +
                               "\nRefused (no such file or folder): " + missing.string() + "\n\nWould remove 1 item"),
      std::string::npos)
      << text.standardOutput;

  std::vector<std::string> jsonArgs = args;
  jsonArgs.push_back("--json");
  const auto json = runJson(jsonArgs);
  ASSERT_EQ(json["groups"].size(), 1u);
  EXPECT_EQ(json["groups"][0]["entries"][0]["path"], (home() / "Downloads/notes.txt").string());
  // The JSON keeps the same order and also merges the repeated path into one rejection.
  EXPECT_EQ(json["rejected"],
            (nlohmann::json::array({{{"path", (home() / "Documents").string()}, {"reason", "protectedLocation"}},
                                    {{"path", missing.string()}, {"reason", "missing"}}})));
}

TEST_F(CliRun, InspectExitsWithOneWhenNothingCanBeRemoved) {
  const std::string documents = (home() / "Documents").string();
  const std::string missing = (home() / "Downloads/gone").string();
  // Covers two protected inputs, two missing ones and one of both, as the result must not depend
  // on why an input drops out.
  const std::vector<std::vector<std::string>> cases = {
      {documents, (home() / "Library").string()},
      {missing, (home() / "nothing here").string()},
      {documents, missing},
  };
  for (const auto& inputs : cases) {
    std::vector<std::string> args{"inspect"};
    args.insert(args.end(), inputs.begin(), inputs.end());
    const ProcessOutput out = run(args);
    EXPECT_EQ(out.exitStatus, 1) << inputs.back();
    EXPECT_EQ(out.standardError, "tidemark-cli: nothing can be removed: every input is refused or missing\n");
    // Two line breaks mean one "Refused" line for either input and nothing else: no heading and no
    // total.
    EXPECT_EQ(std::count(out.standardOutput.begin(), out.standardOutput.end(), '\n'), 2) << out.standardOutput;
    EXPECT_EQ(out.standardOutput.find("Would"), std::string::npos) << out.standardOutput;

    args.push_back("--json");
    const auto json = runFailingJson(args, "nothing can be removed");
    EXPECT_TRUE(json["groups"].empty());
    // The JSON document is still complete when the status is 1, so a caller can read the reasons
    // from it.
    EXPECT_EQ(json["rejected"].size(), 2u) << json.dump();
  }
}

TEST_F(CliRun, BadInputsExitWithTwoAndTouchNothing) {
  writeText(dir / "broken.json", "{not json");
  // The lists name their own home, hence run(args, false) below. The clean cases on the test's
  // home carry --yes, so a refusal that came only after the work had begun would show in the
  // checks at the end.
  const std::vector<std::vector<std::string>> cases = {
      {"clean", "--home", home().string(), "--rules", rules(), "--category", "nope", "--yes"},
      {"clean", "--home", (dir / "missing").string(), "--recommended", "--yes"},
      {"clean", "--home", home().string(), "--rules", (dir / "missing.json").string(), "--recommended", "--yes"},
      {"clean", "--home", home().string(), "--rules", (dir / "broken.json").string(), "--recommended", "--yes"},
      {"clean", "--home", home().string(), "--recommended", "--yes", "--colour"},
      {"scan", "--home", home().string(), "--full-disk-access", "perhaps"},
      {"inspect", "--home", "/", "/etc/passwd", "/usr/bin"},
      {"scan", "--home", "/", "--rules", rules()},
      {"clean", "--home", "/", "--rules", rules(), "--recommended"},  // never --yes: a fault must not clean "/"
      {"restore", "--home", "/"},
      {"trash", "--home", (home() / "Library/Caches/com.example.a/blob").string()},
  };
  for (const auto& args : cases) {
    const ProcessOutput out = run(args, false);
    EXPECT_EQ(out.exitStatus, 2) << args.back();
    EXPECT_FALSE(out.standardError.empty());
    // Nothing may reach standard output, so that a script reading it does not take a refused
    // request for a result.
    EXPECT_TRUE(out.standardOutput.empty());
  }
  EXPECT_FALSE(fs::exists(home() / ".Trash"));
  EXPECT_TRUE(fs::exists(home() / "Library/Caches/com.example.a/blob"));
}

TEST_F(CliRun, ATrashThatIsALinkTakesNothing) {
  fs::create_directories(dir / "world");
  // The link's target can be written by anybody, like /tmp. A move into it would succeed, so the
  // failure below must come from the link itself and not from missing permissions.
  fs::permissions(dir / "world", fs::perms::all | fs::perms::sticky_bit);
  makeLink(home() / ".Trash", dir / "world");
  // outputJson is used because it does not check the exit status; the test is about the report.
  const auto report = outputJson({"clean", "--rules", rules(), "--category", "logs", "--yes", "--json"});
  EXPECT_TRUE(report["trashed"].empty());
  ASSERT_EQ(report["failures"].size(), 1u);
  EXPECT_NE(report["failures"][0]["reason"].get<std::string>().find("symbolic link"), std::string::npos);
  // The target is still empty and the log still in place, so the item was neither moved through
  // the link nor lost.
  EXPECT_TRUE(fs::is_empty(dir / "world"));
  EXPECT_EQ(readText(home() / "Library/Logs/app/today.log"), "log line");
}

TEST_F(CliRun, AHomeThatIsTheRootOrALinkIsRefused) {
  // The link leads to a complete, working home, so it is being a link, and not what lies behind
  // it, that has the second run refused.
  makeLink(dir / "link", home());
  const std::vector<std::vector<std::string>> runs = {
      {"inspect", "--home", "/", "/etc/passwd"},
      {"clean", "--home", (dir / "link").string(), "--rules", rules(), "--recommended", "--yes"},
  };
  for (const auto& args : runs) {
    const ProcessOutput out = run(args, false);
    EXPECT_EQ(out.exitStatus, 2) << args.back();
    EXPECT_TRUE(out.standardOutput.empty()) << out.standardOutput;
    // Both refusals have to speak of the home folder; status 2 alone could also come from a usage
    // error.
    EXPECT_NE(out.standardError.find("home folder"), std::string::npos) << out.standardError;
  }
  EXPECT_TRUE(fs::exists(home() / "Library/Caches/com.example.a/blob"));
}

// Without HOME (or with an empty one) the home is the password database's;
// a user it has no home for is told that HOME is unset and --home is the way.
TEST_F(CliRun, WithoutHomeTheHomeComesFromThePasswordDatabase) {
  const passwd* user = ::getpwuid(::getuid());
  ASSERT_NE(user, nullptr);
  // The path is normalised before comparing, because an entry in the password database may be
  // written with doubled slashes or dots.
  const std::string own = fs::path(user->pw_dir).lexically_normal().string();
  // env is used in two ways: "-u HOME" removes the variable and "HOME=" leaves it there but empty.
  // The first takes two arguments, so the name is added on the next line.
  for (const char* unset : {"-u", "HOME="}) {
    std::vector<std::string> args{unset};
    if (std::string(unset) == "-u") args.push_back("HOME");
    // This reads the real home of whoever runs the tests, so the command is a scan, which moves
    // nothing.
    args.insert(args.end(), {TIDEMARK_CLI, "scan", "--rules", rules(), "--json"});
    const ProcessResult result = runProcess("/usr/bin/env", args, "");
    EXPECT_EQ(result.output.exitStatus, 0) << result.output.standardError;
    EXPECT_EQ(nlohmann::json::parse(result.output.standardOutput, nullptr, false)["home"], own) << unset;
  }

  // The rest switches to another user id, which takes root. Skipping here keeps the checks above,
  // which have already run.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run as a user the password database does not know";
  constexpr uid_t kUnknownUser = 54321;
  // If the id belonged to somebody, the program would find a home for it and the expected message
  // would not appear.
  if (::getpwuid(kUnknownUser) != nullptr) GTEST_SKIP() << "user " << kUnknownUser << " exists here";
  const fs::path errors = dir / "errors.txt";
  const pid_t child = ::fork();
  if (child == 0) {
    // Opened while the child is still root, so that writing the message does not depend on what
    // the unknown user may do in the test's folder.
    const int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    ::dup2(fd, STDERR_FILENO);
    // The group has to change first: once the user id is no longer root's, setgid would be
    // refused. Status 126 sets a failure here apart from the 2 expected of the program.
    if (::setgid(kUnknownUser) != 0 || ::setuid(kUnknownUser) != 0) ::_exit(126);
    char* argv[] = {const_cast<char*>(TIDEMARK_CLI), const_cast<char*>("scan"), nullptr};
    // The environment is built from nothing but a locale, which is how HOME comes to be unset for
    // the program.
    char* envp[] = {const_cast<char*>("LC_ALL=C.UTF-8"), nullptr};
    ::execve(TIDEMARK_CLI, argv, envp);
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // 126 would mean that the change of user failed and 127 that the program did not start, so 2 can
  // only be its own answer.
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_EQ(readText(errors),
            "tidemark-cli: HOME is not set and the password database names no home folder for this user; give one "
            "with --home.\n");
}

// A home that is a link is refused (the work must not follow a link), and
// the message says where it leads and how to give that folder.
TEST_F(CliRun, AHomeThatIsALinkSaysWhereItLeads) {
  fs::create_symlink(home(), dir / "linked home");
  // The message gives the resolved folder, so the expected text is built from the canonical path;
  // the temporary folder may itself be reached through a link.
  const std::string real = fs::canonical(home()).string();
  const struct {
    fs::path home;
    std::string said;
  } cases[] = {
      {dir / "linked home", "tidemark-cli: The home folder \"" + (dir / "linked home").string() +
                                "\" is a symbolic link, not a real folder. It leads to \"" + real +
                                "\"; to work on that folder, give it: --home " + real + "\n"},
  };
  for (const auto& c : cases) {
    const ProcessOutput out = run({"scan", "--home", c.home.string(), "--rules", rules()}, false);
    EXPECT_EQ(out.exitStatus, 2);
    EXPECT_EQ(out.standardError, c.said);
  }
}

// Each command has its own help, and every help line fits 80 columns.
TEST_F(CliRun, EveryCommandHasItsOwnHelpWithinEightyColumns) {
  // The general help goes first into the list, so that the width check at the end covers it
  // together with the commands' own.
  std::vector<std::string> helps = {run({"--help"}, false).standardOutput};
  for (const std::string command : {"list", "scan", "inspect", "remove", "clean", "trash", "restore"}) {
    const ProcessOutput help = run({command, "--help"}, false);
    EXPECT_EQ(help.exitStatus, 0) << command;
    EXPECT_TRUE(help.standardOutput.starts_with("Usage: tidemark-cli " + command + " [")) << help.standardOutput;
    EXPECT_NE(help.standardOutput.find("\nOptions:\n"), std::string::npos) << command;
    EXPECT_NE(help.standardOutput.find("\nExample:\n  tidemark-cli " + command + " "), std::string::npos) << command;
    // "help scan" and "scan --help" have to give the same text, so a change to one form must reach
    // the other.
    EXPECT_EQ(run({"help", command}, false).standardOutput, help.standardOutput);
    helps.push_back(help.standardOutput);
  }
  for (const std::string& help : helps) {
    std::istringstream lines(help);
    // size() counts bytes, so a character outside ASCII would weigh more here than the one column
    // it takes on screen.
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
  }
}

// A typo is answered with the nearest name and never acted on, nor is a
// prefix taken for the option it begins.
TEST_F(CliRun, AMistypedNameSuggestsTheNearest) {
  // "--rec" begins --recommended but is neither accepted nor answered with a suggestion. The cases
  // with --yes matter most, as a guessed option there would act at once.
  const struct {
    std::vector<std::string> args;
    std::string said;
  } cases[] = {
      {{"clean", "--recomended"}, "unknown option \"--recomended\"; did you mean --recommended?"},
      {{"scna"}, "unknown command \"scna\"; did you mean scan?"},
      {{"clean", "--rec", "--yes"}, "unknown option \"--rec\""},
      {{"trash", "--remvoe", "--yes"}, "unknown option \"--remvoe\"; did you mean --remove?"},
      {{"restroe", "--help"}, "unknown command \"restroe\"; did you mean restore?"},
  };
  for (const auto& c : cases) {
    const ProcessOutput out = run(c.args, false);
    EXPECT_EQ(out.exitStatus, 2) << c.said;
    // The full text is compared, so a case without a suggestion also proves that none was added.
    EXPECT_EQ(out.standardError, "tidemark-cli: " + c.said + "\nTry 'tidemark-cli --help' for more information.\n");
  }
}

// A usage error is one line and a pointer to the help; options may come
// before the command, and a word with one dash is never taken for a path.
TEST_F(CliRun, UsageErrorsAreOneLineAndChangeNothing) {
  // A switch given a value is refused whatever the value says: reading "--yes=no" as a plain --yes
  // would do the opposite of what was typed.
  const struct {
    std::vector<std::string> args;
    std::string said;
  } cases[] = {
      {{"clean", "--rules", rules(), "--category", "logs", "--yes=no"}, "--yes takes no value (\"--yes=no\")"},
      {{"clean", "--rules", rules(), "--category", "logs", "--yes", "--json=false"},
       "--json takes no value (\"--json=false\")"},
      {{"clean", "--rules", rules(), "--recommended", "-y", "--colour"}, "unknown option \"--colour\""},
      {{"restore", "-n"}, "unknown option \"-n\""},
      {{"scan", "stray"}, "unexpected argument \"stray\""},
  };
  // Puts the caches into the Trash first, so that "restore -n" would have something to put back if
  // the unknown option were ignored.
  runJson({"clean", "--rules", rules(), "--category", "caches", "-y", "-j"});
  for (const auto& c : cases) {
    const ProcessOutput out = run(c.args);
    EXPECT_EQ(out.exitStatus, 2) << c.said;
    EXPECT_EQ(out.standardError, "tidemark-cli: " + c.said + "\nTry 'tidemark-cli --help' for more information.\n");
    EXPECT_TRUE(out.standardOutput.empty()) << out.standardOutput;
  }
  EXPECT_EQ(readText(home() / "Library/Logs/app/today.log"), "log line");
  EXPECT_FALSE(fs::exists(home() / "Library/Caches/com.example.a"));  // still in the Trash

  // The home is written out because run() inserts its options after the first word, which here is
  // --home and would be cut off from its value. "-vj" is -v and -j in one word.
  const ProcessOutput before = run({"--home", home().string(), "--rules", rules(), "-vj", "scan"}, false);
  EXPECT_EQ(before.exitStatus, 0) << before.standardError;
  EXPECT_EQ(nlohmann::json::parse(before.standardOutput, nullptr, false)["home"], home().string());
  const ProcessOutput version = run({"scan", "--version"}, false);
  EXPECT_EQ(version.exitStatus, 0) << version.standardError;
  // Asked after a command, --version still prints the version and does not start the scan.
  EXPECT_TRUE(version.standardOutput.starts_with("tidemark-cli ")) << version.standardOutput;
}

// A rules file that is no catalogue is refused in one line, whatever it is,
// and a FIFO is not waited on.
TEST_F(CliRun, RulesThatAreNoCatalogueAreRefusedInOneLine) {
  fs::create_directories(dir / "folder");
  // Opening a FIFO for reading normally blocks until somebody opens it for writing, and nobody
  // does here.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  writeText(dir / "empty.json", "");
  // The literal is split because E is a hex digit and would be read as part of \x7f. The length is
  // given because the text holds zero bytes, at the first of which a plain conversion would stop;
  // 12 counts 11 written bytes and the closing zero.
  writeText(dir / "binary.json", std::string("\x7f"
                                             "ELF\x02\x01\x01\0\0\xff\xfe",
                                             12));
  // This is valid JSON, but a single rule where a list of rules is expected.
  writeText(dir / "object.json", R"({"id":"caches"})");
  for (const char* name : {"folder", "fifo", "empty.json", "binary.json", "object.json", "missing.json"}) {
    const std::string file = (dir / name).string();
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"list", "--rules", file},
          {"scan", "--home", home().string(), "--rules", file},
          {"clean", "--home", home().string(), "--rules=" + file, "--recommended", "-y"}}) {
      // timeout ends a run after 20 seconds with status 124, so a program stuck on the FIFO fails
      // the status check below instead of hanging the whole test run.
      std::vector<std::string> timed{"20", TIDEMARK_CLI};
      timed.insert(timed.end(), args.begin(), args.end());
      const ProcessOutput out = runProcess("/usr/bin/timeout", timed, "").output;
      EXPECT_EQ(out.exitStatus, 2) << name << " " << args[0] << ": " << out.standardError;
      EXPECT_TRUE(out.standardError.starts_with("tidemark-cli: ")) << out.standardError;
      // One line break in total: the message is one line even where the file's content is binary.
      EXPECT_EQ(std::count(out.standardError.begin(), out.standardError.end(), '\n'), 1) << out.standardError;
      EXPECT_NE(out.standardError.find("\"" + file + "\""), std::string::npos) << out.standardError;
      EXPECT_TRUE(out.standardOutput.empty()) << out.standardOutput;
    }
  }
  EXPECT_EQ(readText(home() / "Library/Logs/app/today.log"), "log line");
}

// The shipped catalogue is checked as a --rules file is: a copy of the
// program whose catalogue is missing, not JSON or holds one invalid rule
// says so and lists or scans nothing, rather than "Nothing found.". The
// follow-ups, which need no catalogue, still work.
TEST_F(CliRun, ABrokenShippedCatalogueIsRefusedAsARulesFileIs) {
  // The resources lie at ../share/tidemark as seen from the program's own folder, and the tree
  // built below repeats that arrangement.
  const fs::path shipped = fs::path(TIDEMARK_CLI).parent_path().parent_path() / "share/tidemark";
  const fs::path program = dir / "install/bin/tidemark-cli";
  const fs::path resources = dir / "install/share/tidemark";
  fs::create_directories(program.parent_path());
  // A copy in a tree of its own lets the catalogue be broken without touching the installed one.
  // The errors expected below name the path inside this tree.
  fs::copy_file(TIDEMARK_CLI, program);
  fs::create_directories(resources);
  for (const auto& entry : fs::directory_iterator(shipped))
    fs::create_symlink(entry.path(), resources / entry.path().filename());
  const std::pair<const char*, const char*> layouts[] = {{"macos", "rules.json"}, {"linux", "rules-linux.json"}};
  for (const auto& [layout, file] : layouts) {
    const fs::path catalogue = resources / file;
    // The first text has 7 characters, so reading fails at column 8, where a value should follow.
    // The last one inserts a rule right after the opening bracket, which makes it rule 1; "trash"
    // is not an action, unlike moveToTrash and deletePermanently.
    const std::pair<std::optional<std::string>, std::string> broken[] = {
        {std::nullopt, "cannot be read: No such file or directory"},
        {"[{\"id\":", "is not valid: it is not JSON (line 1, column 8)"},
        {readText(shipped / file)
             .insert(1, R"({"id":"x","symbol":"x","risk":"safe","action":"trash",)"
                        R"("strategy":"largeFiles","paths":[]},)"),
         R"(is not valid: rule 1 ("x"): "action" is missing or not valid)"},
    };
    for (const auto& [text, reason] : broken) {
      // At first this path is a link to the shipped catalogue. It has to be removed before the
      // text is written, or the write would follow the link and overwrite the real file.
      fs::remove(catalogue);
      if (text) writeText(catalogue, *text);
      for (const std::vector<std::string>& args :
           {std::vector<std::string>{"list", "--layout", layout},
            {"scan", "--home", home().string(), "--layout", layout},
            {"clean", "--home", home().string(), "--layout", layout, "--recommended", "--yes"}}) {
        const ProcessOutput out = runProcess(program, args, "").output;
        // The clean carries --yes, so a catalogue that was partly accepted would move files, which
        // the check after the loops would notice.
        EXPECT_EQ(out.exitStatus, 2) << layout << " " << args[0] << ": " << out.standardOutput;
        EXPECT_EQ(out.standardError, "tidemark-cli: The catalogue \"" + catalogue.string() + "\" " + reason + ".\n");
        EXPECT_TRUE(out.standardOutput.empty()) << out.standardOutput;
      }
      // trash reads the history and the Trash, so it has to end with 0 while the catalogue beside
      // it is still broken.
      EXPECT_EQ(runProcess(program, {"trash", "--home", home().string(), "--layout", layout}, "").output.exitStatus, 0);
    }
  }
  EXPECT_TRUE(fs::exists(home() / "Library/Caches/com.example.a/blob"));
}

// A category whose program runs is listed with why it looked at nothing, in
// the scan and in what a clean of it says and reports; nothing of it counts
// as found, and once the program is gone it is scanned again.
TEST_F(CliRun, ACategoryLeftAloneWhileItsProgramRunsIsListed) {
  makeFile(home() / ".cache/browser/Cache/blob", 8192);
  // skipWhileRunning names a program made up for this test, so a real browser open on the machine
  // has no effect on the result.
  writeText(dir / "waiting.json",
            R"([{"id":"chromiumCache","symbol":"x","risk":"safe","action":"moveToTrash","strategy":"directoryChildren",
                 "paths":["~/.cache/browser"],"skipWhileRunning":["tmtest-chromium"]},
                {"id":"logs","symbol":"x","risk":"review","action":"moveToTrash","strategy":"directoryChildren",
                 "paths":["~/Library/Logs"]}])");
  const fs::path program = dir / "tmtest-chromium";
  // A copy of sleep under that name gives a harmless process whose executable is the one the rule
  // waits for.
  fs::copy_file("/bin/sleep", program);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::execl(program.c_str(), program.c_str(), "60", nullptr);
    ::_exit(127);
  }
  std::error_code error;
  // Until exec has happened the child is still the test program. This waits up to 200 times 10 ms,
  // about 2 seconds, for /proc to show the copy; the error code keeps a failed read from throwing.
  for (int i = 0; i < 200 && fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", error) != program; ++i) {
    ::usleep(10000);
  }
  const std::vector<std::string> options{"--layout", "linux", "--rules", (dir / "waiting.json").string()};
  // Appends the layout and the rules to a command. As --layout is then among the arguments, run()
  // does not add the macos one.
  const auto with = [&](std::vector<std::string> args) {
    args.insert(args.end(), options.begin(), options.end());
    return args;
  };
  const std::string why = "Left alone while tmtest-chromium runs";

  const ProcessOutput scan = run(with({"scan", "-v"}));
  const std::string header = "Home: " + home().string() + " (Linux layout)\n\n";
  // Cuts the output after the first line that follows the header. The title with its indent takes
  // 16 characters and 22 spaces follow, so the reason starts after 38.
  EXPECT_EQ(scan.standardOutput.substr(0, scan.standardOutput.find('\n', header.size()) + 1),
            header + "  Chromium Cache" + std::string(22, ' ') + why + "\n");
  const auto json = runJson(with({"scan", "--json"}));
  ASSERT_EQ(json["categories"].size(), 2u) << json.dump();
  EXPECT_EQ(json["categories"][0]["id"], "chromiumCache");
  EXPECT_TRUE(json["categories"][0]["items"].empty());
  EXPECT_EQ(json["categories"][0]["leftAloneWhileRunning"], nlohmann::json::array({"tmtest-chromium"}));
  EXPECT_EQ(json["categories"][1]["leftAloneWhileRunning"], nlohmann::json::array());
  // The total equals the single log item, so the 8 KB that lie in the browser's cache are not
  // counted.
  EXPECT_EQ(json["totalBytes"], json["categories"][1]["items"][0]["size"]);

  EXPECT_EQ(run(with({"clean", "--category", "chromiumCache"})).standardOutput,
            "Chromium Cache: " + why + ".\n\nNothing would be removed: no item is selected.\n");
  // --recommended takes what starts selected. The logs are "review" and the browser's cache is
  // left alone, so nothing goes to the Trash and the report explains just the latter.
  const auto report = runJson(with({"clean", "--recommended", "--yes", "--json"}));
  EXPECT_EQ(report["leftAlone"],
            nlohmann::json::parse(R"([{"id":"chromiumCache","whileRunning":["tmtest-chromium"]}])"));
  EXPECT_TRUE(report["trashed"].empty());
  EXPECT_TRUE(fs::exists(home() / ".cache/browser/Cache/blob"));

  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  // The process has been killed and also reaped, so /proc no longer lists it. The one item found
  // now is the Cache folder inside ~/.cache/browser.
  const auto after = runJson(with({"scan", "--json"}));
  EXPECT_EQ(after["categories"][0]["items"].size(), 1u) << after.dump();
  EXPECT_EQ(after["categories"][0]["leftAloneWhileRunning"], nlohmann::json::array());
}

// The catalogue may repeat an id, here across two strategies: each category
// shows its own items and its own items not yours, in text and JSON.
TEST_F(CliRun, CategoriesSharingAnIdShowTheirOwnItems) {
  writeText(dir / "twice.json",
            R"([{"id":"caches","symbol":"x","risk":"safe","action":"moveToTrash","strategy":"directoryChildren",
                 "paths":["~/Library/Caches"]},
                {"id":"caches","symbol":"x","risk":"review","action":"moveToTrash","strategy":"filesByExtension",
                 "paths":["~/Library/Logs"],"extensions":["log"]}])");
  // Only root can give a file to another user, so the "not yours" part is set up under root alone;
  // for other users the expected number of skipped items is 0.
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::lchown((home() / "Library/Caches/com.example.b").c_str(), 65534, 65534), 0);
  }
  const std::string twice = (dir / "twice.json").string();

  const auto json = runJson({"scan", "--rules", twice, "--json"});
  ASSERT_EQ(json["categories"].size(), 2u) << json.dump();
  // With b given away when run as root, a is the first item either way, so this check does not
  // depend on who runs the test.
  EXPECT_EQ(json["categories"][0]["items"][0]["path"], (home() / "Library/Caches/com.example.a").string());
  ASSERT_EQ(json["categories"][1]["items"].size(), 1u) << json.dump();
  EXPECT_EQ(json["categories"][1]["items"][0]["path"], (home() / "Library/Logs/app/today.log").string());
  EXPECT_EQ(json["categories"][0]["skipped"].size(), root ? 1u : 0u);
  EXPECT_TRUE(json["categories"][1]["skipped"].empty());

  const std::string text = run({"scan", "--rules", twice, "-v"}).standardOutput;
  const std::size_t second = text.find("  App Caches");
  ASSERT_NE(second, std::string::npos) << text;
  // The text is split at this position. The log must not come before it, and the first category's
  // item and its "not yours" remark must not come after it, or one category would be showing what
  // belongs to the other.
  EXPECT_EQ(text.substr(0, second).find("today.log"), std::string::npos) << text;
  EXPECT_NE(text.find("today.log", second), std::string::npos) << text;
  EXPECT_EQ(text.find("com.example.a", second), std::string::npos) << text;
  EXPECT_EQ(text.find("not yours", second), std::string::npos) << text;
}

// Like coreutils: output that could not be written fails the command, after
// the work, which stands.
TEST_F(CliRun, AFailedWriteToStandardOutputExitsWithOne) {
  const auto toFullDisk = [&](const std::vector<std::string>& args) {
    // The program becomes $0 and its arguments "$@", so none of them needs quoting for the shell.
    // exec replaces the shell, so the status is the program's own, and writes to /dev/full fail
    // with "No space left on device".
    std::vector<std::string> shell{"-c", "exec \"$0\" \"$@\" > /dev/full", TIDEMARK_CLI};
    shell.insert(shell.end(), args.begin(), args.end());
    return runProcess("/bin/sh", shell, "").output;
  };
  const ProcessOutput clean = toFullDisk({"clean", "--home", home().string(), "--layout", "macos", "--rules", rules(),
                                          "--category", "logs", "--yes", "--json"});
  EXPECT_EQ(clean.exitStatus, 1);
  EXPECT_EQ(clean.standardError, "tidemark-cli: write error: No space left on device\n");
  EXPECT_FALSE(fs::exists(home() / "Library/Logs/app"));
  // The cleanup was also recorded in the history, so it can still be put back although its report
  // could not be printed.
  EXPECT_EQ(runJson({"trash", "--json"})[0]["items"].size(), 1u);

  // These only print, so the failed write is the one thing that can turn their status into 1.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"list"}, {"--help"}, {"--version"}}) {
    const ProcessOutput out = toFullDisk(args);
    EXPECT_EQ(out.exitStatus, 1) << args[0];
    EXPECT_NE(out.standardError.find("write error"), std::string::npos) << out.standardError;
  }
}

TEST_F(CliRun, JsonDatesAreIso8601WithZone) {
  const auto report = runJson({"clean", "--rules", rules(), "--category", "logs", "--yes", "--json"});
  // The closing Z means UTC, so the text does not depend on the time zone of the machine.
  const std::regex iso(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)");
  ASSERT_TRUE(report["date"].is_string()) << report.dump();
  EXPECT_TRUE(std::regex_match(report["date"].get<std::string>(), iso)) << report["date"];
  // The date reported by the clean and the one in the list are the same text, so a script can
  // match the two.
  EXPECT_EQ(runJson({"trash", "--json"})[0]["date"], report["date"]);
  // The history keeps its own form.
  EXPECT_TRUE(nlohmann::json::parse(readText(historyFile()))[0]["date"].is_number());
}

TEST_F(CliRun, ScanListsItemsAndCleanLeavesOutWhatIsExcluded) {
  const std::string scan = run({"scan", "--rules", rules(), "-v"}).standardOutput;
  // An item takes two lines: the tick, size and name with a remark in brackets, then its path on
  // an indented line of its own.
  EXPECT_TRUE(std::regex_search(scan, std::regex(R"(\n    \[x\] +8 KB  com\.example\.a  \(.+\)\n +)" +
                                                 (home() / "Library/Caches/com.example.a").string() + "\n")))
      << scan;
  EXPECT_NE(scan.find("    [ ] "), std::string::npos) << scan;

  // An item is left out when the path is the item, inside it or around it.
  const auto report = runJson({"clean", "--rules", rules(), "--category", "caches", "--category", "logs", "--exclude",
                               (home() / "Library/Caches/com.example.b/data.txt").string(), "--exclude",
                               (home() / "Library/Logs").string(), "-y", "-j"});
  // Just com.example.a is left. com.example.b drops out through a path inside it, and the log
  // folder through a path around it.
  ASSERT_EQ(report["trashed"].size(), 1u);
  EXPECT_EQ(report["trashed"][0]["originalPath"], (home() / "Library/Caches/com.example.a").string());
  EXPECT_EQ(readText(home() / "Library/Caches/com.example.b/data.txt"), "cached text");
  EXPECT_EQ(readText(home() / "Library/Logs/app/today.log"), "log line");

  // "Library/Log" is the beginning of the text "Library/Logs" but not a folder around it, so paths
  // are compared by whole names. An exclusion that matches nothing refuses the run, since a slip
  // there would remove what the user meant to keep.
  const ProcessOutput typo = run({"clean", "--rules", rules(), "--category", "caches", "--category", "logs",
                                  "--exclude", (home() / "Library/Log").string(), "-y"});
  EXPECT_EQ(typo.exitStatus, 2);
  EXPECT_NE(typo.standardError.find("Library/Log\""), std::string::npos) << typo.standardError;
  EXPECT_EQ(readText(home() / "Library/Logs/app/today.log"), "log line");
}

// A sentence says what happened, never "moved 0 items" or "deleted Zero KB".
TEST_F(CliRun, CleanSaysOnlyWhatHappened) {
  writeText(
      dir / "trash-rules.json",
      R"([{"id":"trash","symbol":"x","risk":"review","action":"deletePermanently","strategy":"directoryChildren","paths":["~/.Trash"]},
                {"id":"logs","symbol":"x","risk":"review","action":"moveToTrash","strategy":"directoryChildren","paths":["~/Library/Logs"]}])");
  makeFile(home() / ".Trash/old.bin", 4096);
  const std::string rulesFile = (dir / "trash-rules.json").string();
  // The order matters, as the cases share one home: the first leaves old.bin in the Trash, the
  // second deletes it, and the third then moves the log into an empty Trash.
  const struct {
    std::vector<std::string> args;
    std::string said;
  } cases[] = {
      {{"--category", "trash", "--exclude", (home() / ".Trash/old.bin").string()}, "Nothing was removed.\n"},
      {{"--category", "trash"}, "Deleted 4 KB for good.\n"},
      {{"--category", "logs"},
       "Moved 1 item to the Trash (4 KB).\n\"tidemark-cli restore --home " + home().string() +
           " --layout macos\" puts back the item moved to the Trash.\n"},
  };
  const ProcessOutput plan =
      run({"clean", "--rules", rulesFile, "--category", "trash", "--exclude", (home() / ".Trash/old.bin").string()});
  // Without -y the sentence is in the conditional; the first case below gives the same arguments
  // with -y and expects "Nothing was removed."
  EXPECT_EQ(plan.standardOutput, "Nothing would be removed: no item is selected.\n");
  for (const auto& c : cases) {
    std::vector<std::string> args{"clean", "--rules", rulesFile, "-y"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProcessOutput out = run(args);
    EXPECT_EQ(out.exitStatus, 0) << out.standardError;
    EXPECT_EQ(out.standardOutput, c.said);
  }
}

// The hint to restore comes only with what can be put back, with the home it
// was given written so that a shell reads it back; running it puts them back.
TEST_F(CliRun, TheRestoreHintNamesWhatCanBePutBackAndWorks) {
  writeText(
      dir / "trash-rules.json",
      R"([{"id":"trash","symbol":"x","risk":"review","action":"deletePermanently","strategy":"directoryChildren","paths":["~/.Trash"]},
                {"id":"logs","symbol":"x","risk":"review","action":"moveToTrash","strategy":"directoryChildren","paths":["~/Library/Logs"]}])");
  const std::string rulesFile = (dir / "trash-rules.json").string();
  // The space and the apostrophe both need quoting before a shell can read the path back as one
  // word.
  const fs::path spaced = dir / "Alex's home";
  makeFile(spaced / ".Trash/old.bin", 4096);
  makeFile(spaced / "Library/Logs/app.log", 4096);
  makeFile(spaced / "Library/Logs/other.log", 4096);
  const ProcessOutput both = run({"clean", "--home", spaced.string(), "--layout", "macos", "--rules", rulesFile,
                                  "--category", "trash", "--category", "logs", "-y"},
                                 false);
  EXPECT_EQ(both.exitStatus, 0) << both.standardError;
  // The layout goes with the home: the other one's Trash would hold nothing.
  const std::string hint =
      "\"tidemark-cli restore --home '" + dir.path().string() + "/Alex'\\''s home' --layout macos\"";
  // The two logs take 4 KB each, hence 8 KB moved. The 4 KB deleted are old.bin, which lay in the
  // Trash before; what this run moved there is left and can be put back.
  EXPECT_EQ(both.standardOutput, "Moved 2 items to the Trash (8 KB) and deleted 4 KB for good.\n" + hint +
                                     " puts back the 2 items moved to the Trash.\n");
  // The Trash's list hints with the home too, and its hints work as written.
  const ProcessOutput listed = run({"trash", "--home", spaced.string(), "--layout", "macos"}, false);
  // An apostrophe cannot stand inside single quotes, so the quotes are closed, an escaped
  // apostrophe follows, and they are opened again.
  const std::string homeOption = "--home '" + dir.path().string() + "/Alex'\\''s home' --layout macos";
  const std::string listHint = "\"tidemark-cli restore " + homeOption +
                               " --cleanup ID\" puts a cleanup back; \"tidemark-cli trash " + homeOption +
                               " --remove\" deletes these items for good.\n";
  EXPECT_TRUE(listed.standardOutput.ends_with(listHint)) << listed.standardOutput;
  // The hint is run word for word: a shell function named tidemark-cli passes its arguments to the
  // real program in $0. This takes bash, as a plain POSIX shell need not accept a hyphen in a
  // function's name.
  const ProcessResult planned = runProcess(
      "/bin/bash",
      {"-c", "tidemark-cli() { \"$0\" \"$@\"; }; tidemark-cli trash " + homeOption + " --remove", TIDEMARK_CLI}, "");
  // Without --yes this stays a plan, so the two items are still in the Trash for the restore that
  // follows.
  EXPECT_NE(planned.output.standardOutput.find("Would delete 2 items for good"), std::string::npos)
      << planned.output.standardOutput << planned.output.standardError;

  // Takes off the quotation marks around the hint, one character at either end, and leaves the
  // bare command.
  const std::string command = hint.substr(1, hint.size() - 2);
  const ProcessResult restored =
      runProcess("/bin/bash", {"-c", "tidemark-cli() { \"$0\" \"$@\"; }; " + command, TIDEMARK_CLI}, "");
  EXPECT_EQ(restored.output.standardOutput, "Put back 2 items.\n") << restored.output.standardError;
  EXPECT_TRUE(fs::exists(spaced / "Library/Logs/app.log"));

  // Without --home the hint needs none; when the history could not take the
  // cleanup, restore would not know it, and nothing is hinted.
  const ProcessResult own = runProcess(
      "/usr/bin/env",
      {"HOME=" + spaced.string(), TIDEMARK_CLI, "clean", "--rules", rulesFile, "--category", "logs", "-y"}, "");
  // The restore above put the two logs back, so there are again 2 items and 8 KB to move.
  EXPECT_EQ(own.output.standardOutput,
            "Moved 2 items to the Trash (8 KB).\n\"tidemark-cli restore\" puts back the 2 items moved to the Trash.\n");
  // A file in the place of the folder keeps the history from being created. The move itself still
  // works, so the status is 1 while the sentence reports the item, without a hint.
  writeText(home() / ".local/share", "a file where the history's folder belongs");
  const ProcessOutput unrecorded = run({"clean", "--rules", rules(), "--category", "logs", "-y"});
  EXPECT_EQ(unrecorded.exitStatus, 1);
  EXPECT_EQ(unrecorded.standardOutput, "Moved 1 item to the Trash (4 KB).\n");
}

// Long commands show how far they are on a terminal, and only there; the
// result then starts on a line of its own.
TEST_F(CliRun, ProgressGoesToATerminalOnly) {
  // Only standard error is on the terminal here, so what is returned is the progress without the
  // result.
  const std::string cleaning = runOnTerminal({"clean", "--rules", rules(), "--category", "caches", "-y"});
  EXPECT_NE(cleaning.find("Cleaning  100%"), std::string::npos) << cleaning;
  // The last thing written goes back to the start of the line and erases it, so no stale
  // percentage stays on the screen.
  EXPECT_TRUE(cleaning.ends_with("\r\033[K")) << cleaning;
  // Besides showing its progress, this puts the two cache folders back, which the clean on the
  // next line needs.
  EXPECT_NE(runOnTerminal({"restore"}).find("Putting back 2 of 2"), std::string::npos);
  runJson({"clean", "--rules", rules(), "--category", "caches", "-y", "-j"});
  EXPECT_NE(runOnTerminal({"trash", "--remove", "-y"}).find("Deleting from the Trash 2 of 2"), std::string::npos);

  // The removal above deleted the files for good, so they have to be made anew before they can be
  // cleaned again.
  makeFile(home() / "Library/Caches/com.example.a/blob", 8192);
  writeText(home() / "Library/Caches/com.example.b/data.txt", "cached text");
  // run() gives the program no terminal, and a successful clean then leaves standard error empty.
  EXPECT_EQ(run({"clean", "--rules", rules(), "--category", "caches", "-y"}).standardError, "");

  runJson({"restore", "-j"});
  const std::string cleaned = runOnTerminal({"clean", "--rules", rules(), "--category", "caches", "-y"}, true);
  // With both streams on one terminal, the erasing has to come between the last progress and the
  // result, or "Moved 2 items" would be appended to "Cleaning  100%".
  EXPECT_NE(cleaned.find("Cleaning  100%\r\033[KMoved 2 items"), std::string::npos) << cleaned;
  const std::string restored = runOnTerminal({"restore"}, true);
  EXPECT_NE(restored.find("Putting back 2 of 2\r\033[KPut back 2 items."), std::string::npos) << restored;
  runJson({"clean", "--rules", rules(), "--category", "caches", "-y", "-j"});
  const std::string removed = runOnTerminal({"trash", "--remove", "-y"}, true);
  EXPECT_NE(removed.find("Deleting from the Trash 2 of 2\r\033[KDeleted 2 items"), std::string::npos) << removed;
}

// The line names the rule being measured with the share done so far, never
// the share beside the rule that came before.
TEST_F(CliRun, ScanProgressNamesTheCategoryBeingMeasured) {
  const std::string shown = runOnTerminal({"scan", "--rules", rules()});
  // The catalogue has two rules. While the first is measured nothing is done yet, so it shows 0%;
  // when the second begins, one of two is done and the line reads "Logs  50%".
  EXPECT_NE(shown.find("\r\033[KApp Caches  0%"), std::string::npos) << shown;
  EXPECT_NE(shown.find("\r\033[KLogs  50%"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("App Caches  50%"), std::string::npos) << shown;
}

// A terminal that takes no escape sequences (TERM=dumb), or a user who
// wants none (NO_COLOR), gets none; the progress is overwritten with spaces.
TEST_F(CliRun, NoEscapeSequenceWhereTheTerminalTakesNone) {
  // runOnTerminal first removes NO_COLOR and sets TERM to xterm, then applies the pair, so one
  // reason for plain output is tested at a time.
  for (const auto& setting : {std::pair<std::string, std::string>{"TERM", "dumb"}, {"NO_COLOR", "1"}}) {
    const std::string shown = runOnTerminal({"scan", "--rules", rules()}, true, {setting});
    EXPECT_EQ(shown.find('\033'), std::string::npos) << setting.first << ": " << shown;
    // Progress is still shown on such a terminal; it is just drawn without escape sequences.
    EXPECT_NE(shown.find("Logs  50%"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Found "), std::string::npos) << shown;
  }
}

// In a narrow terminal the output is broken at spaces, never inside a word,
// and the progress line fits.
TEST_F(CliRun, ANarrowTerminalGetsLinesBrokenAtSpaces) {
  // Gives the list something to show, as its heading is what gets wrapped below.
  runJson({"clean", "--rules", rules(), "--category", "caches", "-y", "-j"});
  const std::string listed = runOnTerminal({"trash"}, true, {}, 40);
  // The text up to "Tidemark's" has 32 characters, and " cleanups" would make it 41, one more than
  // the terminal's 40. The line break arrives as \r\n because the terminal puts a carriage return
  // before a line feed.
  EXPECT_NE(listed.find("Moved to the Trash by Tidemark's\r\ncleanups"), std::string::npos) << listed;
  const std::string scanned = runOnTerminal({"scan", "--rules", rules()}, true, {}, 40);
  for (const std::string& shown : {listed, scanned}) {
    std::size_t start = 0;
    for (std::size_t end; (end = shown.find("\r\n", start)) != std::string::npos; start = end + 2) {
      std::string line = shown.substr(start, end - start);
      // Progress is redrawn on one line after a carriage return, so only what follows the last one
      // is looked at; the erase sequence removed next takes no column either.
      line = line.substr(line.rfind('\r') == std::string::npos ? 0 : line.rfind('\r') + 1);
      if (line.starts_with("\033[K")) line.erase(0, 3);
      // Only a single word wider than the terminal (a long path) goes past it.
      const std::size_t text = line.find_first_not_of(' ');
      if (line.size() > 40) {
        // The search starts after the indent: a line that is too wide may have spaces before its
        // text but none within, since it could have been broken there.
        EXPECT_EQ(line.find(' ', text), std::string::npos) << line;
      }
    }
  }
}

}  // namespace
}  // namespace tidemark::test
