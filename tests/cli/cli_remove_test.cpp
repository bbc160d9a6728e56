// SPDX-License-Identifier: GPL-3.0-or-later
// `tidemark-cli remove`: the drop review on the command line, run as the real
// program on a small home with one app and what it left behind.
#include <signal.h>
#include <spawn.h>

#include <chrono>
#include <thread>

#include "cli_run_fixture.h"

extern char** environ;

namespace tidemark::test {
namespace {

class CliRemove : public CliRun {
 protected:
  void SetUp() override {
    CliRun::SetUp();
    makeBundle(app(), {{"CFBundleIdentifier", bundleID}, {"CFBundleName", "Chat"}});
    makeFile(cache() / "blob", 8192);
    makeFile(home() / ("Library/Preferences/" + bundleID + ".plist"), 4096);
    makeFile(nameOnly() / "notes", 4096);
  }
  void TearDown() override {
    if (running > 0) {
      ::kill(running, SIGKILL);
      ::waitpid(running, nullptr, 0);
    }
  }

  // Starts the app's executable (a copy of sleep), as a user would start the app.
  void startApp() {
    const fs::path executable = app() / "Contents/MacOS/Chat";
    fs::remove(executable);
    fs::copy_file(fs::exists("/usr/bin/sleep") ? "/usr/bin/sleep" : "/bin/sleep", executable);
    char arg0[] = "Chat";
    char arg1[] = "60";
    char* argv[] = {arg0, arg1, nullptr};
    ASSERT_EQ(::posix_spawn(&running, executable.c_str(), nullptr, nullptr, argv, environ), 0);
    // The process table shows the new executable once exec has happened.
    const fs::path exe = "/proc/" + std::to_string(running) + "/exe";
    for (int i = 0; i < 200 && fs::read_symlink(exe, ec) != executable; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  // Reaps the app once it has ended.
  bool appStillRuns() {
    if (running > 0 && ::waitpid(running, nullptr, WNOHANG) == 0) return true;
    running = -1;
    return false;
  }

  fs::path app() const { return home() / "Applications/Chat.app"; }
  fs::path cache() const { return home() / "Library/Caches" / bundleID; }
  fs::path nameOnly() const { return home() / "Library/Application Support/Chat"; }
  fs::path inTrash(const fs::path& item) const { return home() / ".Trash" / item.filename(); }

  // Unique, so that no app another test starts is taken for this one.
  const std::string bundleID = "com.example.remove" + std::to_string(::getpid());
  pid_t running = -1;
  std::error_code ec;
};

TEST_F(CliRemove, ShowsTheReviewOfInspectAndChangesNothingWithoutYes) {
  const ProcessOutput inspected = run({"inspect", "--full-disk-access", "yes", app().string()});
  const ProcessOutput plan = run({"remove", "--full-disk-access", "yes", app().string()});
  EXPECT_EQ(plan.exitStatus, 0) << plan.standardError;
  EXPECT_EQ(plan.standardOutput,
            inspected.standardOutput + "Nothing was changed; add --yes to move the ticked items to the Trash.\n");
  EXPECT_NE(plan.standardOutput.find("[ ]       4 KB  " + nameOnly().string() + "  (matched by name only)"),
            std::string::npos)
      << plan.standardOutput;
  EXPECT_TRUE(fs::exists(app()));
  EXPECT_TRUE(fs::exists(cache()));
  EXPECT_FALSE(fs::exists(home() / ".Trash"));
  EXPECT_FALSE(fs::exists(home() / ".local"));
}

// The ticked items go as one cleanup of the history: trash lists it and
// restore puts it back.
TEST_F(CliRemove, YesMovesTheTickedItemsAsACleanupThatRestorePutsBack) {
  const ProcessOutput removed = run({"remove", "--full-disk-access", "yes", "-y", app().string()});
  EXPECT_EQ(removed.exitStatus, 0) << removed.standardError;
  EXPECT_TRUE(removed.standardOutput.starts_with("Moved 3 items to the Trash (")) << removed.standardOutput;
  EXPECT_NE(removed.standardOutput.find("\"tidemark-cli restore --home "), std::string::npos) << removed.standardOutput;
  for (const fs::path& gone : {app(), cache(), home() / ("Library/Preferences/" + bundleID + ".plist")}) {
    EXPECT_FALSE(fs::exists(gone)) << gone;
    EXPECT_TRUE(fs::exists(inTrash(gone))) << gone;
  }
  EXPECT_TRUE(fs::exists(nameOnly()));

  const auto listed = runJson({"trash", "-j"});
  ASSERT_EQ(listed.size(), 1u) << listed.dump();
  EXPECT_EQ(listed[0]["items"].size(), 3u);
  const ProcessOutput restored = run({"restore"});
  EXPECT_EQ(restored.standardOutput, "Put back 3 items.\n") << restored.standardError;
  EXPECT_TRUE(fs::exists(app() / "Contents/Info.plist"));
  EXPECT_TRUE(fs::exists(cache() / "blob"));
}

// --include ticks an unticked entry, --exclude leaves out every entry at,
// inside or around its path; a path that names nothing of the review is
// refused before anything moves.
TEST_F(CliRemove, IncludeAndExcludeChangeTheTicksAndUnknownPathsAreRefused) {
  const std::vector<std::string> chosen{
      "remove",    "--full-disk-access",        "yes",         "--include", nameOnly().string(),
      "--exclude", (cache() / "blob").string(), app().string()};
  std::vector<std::string> asJson = chosen;
  asJson.push_back("-j");
  const auto review = runJson(asJson);
  std::map<std::string, bool> ticks;
  for (const auto& entry : review["groups"][0]["entries"]) ticks[entry["path"]] = entry["preselected"];
  EXPECT_EQ(ticks, (std::map<std::string, bool>{{app().string(), true},
                                                {cache().string(), false},
                                                {home().string() + "/Library/Preferences/" + bundleID + ".plist", true},
                                                {nameOnly().string(), true}}));
  const std::string text = run(chosen).standardOutput;
  EXPECT_NE(text.find("[x]       4 KB  " + nameOnly().string() + "\n"), std::string::npos) << text;
  EXPECT_NE(text.find("[ ]       8 KB  " + cache().string() + "\n"), std::string::npos) << text;

  const struct {
    std::vector<std::string> args;
    std::string said;
  } refused[] = {
      {{"--include", (home() / "Documents/keep.txt").string()},
       "--include \"" + home().string() + "/Documents/keep.txt\" is none of the items in the review"},
      {{"--include", (cache() / "blob").string()}, "is none of the items in the review"},
      {{"--exclude", (home() / "Library/Logs").string()},
       "is none of the items in the review, nor inside or around one"},
  };
  for (const auto& c : refused) {
    std::vector<std::string> args{"remove", "--full-disk-access", "yes", "-y"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back(app().string());
    const ProcessOutput out = run(args);
    EXPECT_EQ(out.exitStatus, 2) << c.said;
    EXPECT_NE(out.standardError.find(c.said), std::string::npos) << out.standardError;
    EXPECT_TRUE(fs::exists(app())) << c.said;
  }

  std::vector<std::string> doIt = chosen;
  doIt.push_back("-y");
  EXPECT_EQ(run(doIt).exitStatus, 0);
  EXPECT_FALSE(fs::exists(nameOnly()));
  EXPECT_FALSE(fs::exists(app()));
  EXPECT_TRUE(fs::exists(cache() / "blob"));
}

// A running app is named and nothing moves until it has quit; --quit-apps
// quits it first, as the desktop program does.
TEST_F(CliRemove, ARunningAppRefusesUnlessItIsQuitFirst) {
  startApp();
  ASSERT_TRUE(appStillRuns());
  const std::vector<std::string> args{"remove", "--full-disk-access", "yes", app().string()};
  EXPECT_NE(run(args).standardOutput.find("Running now: Chat (quit it first, or add --quit-apps).\n"),
            std::string::npos);

  std::vector<std::string> yes = args;
  yes.push_back("-y");
  const ProcessOutput refused = run(yes);
  EXPECT_EQ(refused.exitStatus, 1);
  EXPECT_EQ(refused.standardError, "tidemark-cli: Chat is running; quit it first, or add --quit-apps\n");
  EXPECT_EQ(refused.standardOutput, "");
  EXPECT_TRUE(appStillRuns());
  EXPECT_TRUE(fs::exists(app()));
  EXPECT_TRUE(fs::exists(cache()));

  yes.push_back("--quit-apps");
  const ProcessOutput quit = run(yes);
  EXPECT_EQ(quit.exitStatus, 0) << quit.standardError;
  EXPECT_FALSE(appStillRuns());
  EXPECT_FALSE(fs::exists(app()));
  EXPECT_TRUE(fs::exists(inTrash(app())));
}

}  // namespace
}  // namespace tidemark::test
