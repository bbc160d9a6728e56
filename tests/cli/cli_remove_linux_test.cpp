// SPDX-License-Identifier: GPL-3.0-or-later
// `tidemark-cli remove` of a Linux app: a launcher of the user's with what
// its id and names find in the home.
#include <cstdlib>

#include "cli_run_fixture.h"

namespace tidemark::test {
namespace {

// Runs the real program's remove, inspect and restore on a Linux-layout home with one launcher, a
// settings folder and a cache folder. SetUp plants the three, remove() builds the command around
// the launcher's path, and the tests compare what is printed with what is then on disk. The
// settings folder shares the launcher's file name and is expected ticked; the cache folder shares
// the name of the program in Exec and is expected unticked.
class CliRemoveLinux : public CliRun {
 protected:
  void SetUp() override {
    CliRun::SetUp();
    // Only the home's launchers: the machine's own stay out of the review.
    fs::create_directories(dir / "share/applications");
    ::setenv("XDG_DATA_DIRS", (dir / "share").c_str(), 1);
    ::unsetenv("XDG_DATA_HOME");
    writeText(launcher(), "[Desktop Entry]\nType=Application\nName=Notes\nExec=notes-app %F\nIcon=notes\n");
    writeText(settings() / "notes.ini", "[notes]\n");
    writeText(cache() / "index", "cached");
  }

  // Naming the layout keeps run() from adding its macos default. The extra options land before the
  // path, so remove({"-y"}) runs as remove --home HOME --layout linux -y LAUNCHER.
  ProcessOutput remove(std::vector<std::string> more) {
    std::vector<std::string> args{"remove", "--layout", "linux"};
    args.insert(args.end(), more.begin(), more.end());
    args.push_back(launcher().string());
    return run(args);
  }

  fs::path launcher() const { return home() / ".local/share/applications/notes.desktop"; }
  fs::path settings() const { return home() / ".config/notes"; }
  fs::path cache() const { return home() / ".cache/notes-app"; }
};

TEST_F(CliRemoveLinux, LauncherIsReviewedWithItsLeftoversAndNothingChangesWithoutYes) {
  const ProcessOutput plan = remove({});
  EXPECT_EQ(plan.exitStatus, 0) << plan.standardError;
  const std::string& text = plan.standardOutput;
  EXPECT_TRUE(text.starts_with("Notes\n")) << text;
  // The launcher holds well under 1 KB but is listed as 4 KB, since sizes are the space taken on
  // disk.
  EXPECT_NE(text.find("[x]       4 KB  " + launcher().string() + "\n"), std::string::npos) << text;
  EXPECT_NE(text.find("[x]       4 KB  " + settings().string() + "\n"), std::string::npos) << text;
  EXPECT_NE(text.find("[ ]       4 KB  " + cache().string() + "  (matched by name only)\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Nothing was changed"), std::string::npos) << text;
  EXPECT_TRUE(fs::exists(launcher()));
  EXPECT_TRUE(fs::exists(settings()));

  const auto review = runJson({"inspect", "--layout", "linux", "-j", launcher().string()});
  EXPECT_EQ(review["groups"][0]["title"], "Notes") << review.dump();
  EXPECT_EQ(review["groups"][0]["icon"], "notes") << review.dump();
}

TEST_F(CliRemoveLinux, YesMovesTheTickedItemsToTheDesktopsTrash) {
  const ProcessOutput removed = remove({"-y"});
  EXPECT_EQ(removed.exitStatus, 0) << removed.standardError;
  EXPECT_TRUE(removed.standardOutput.starts_with("Moved 2 items to the Trash (")) << removed.standardOutput;
  for (const fs::path& gone : {launcher(), settings()}) {
    EXPECT_FALSE(fs::exists(gone)) << gone;
    EXPECT_TRUE(fs::exists(home() / ".local/share/Trash/files" / gone.filename())) << gone;
  }
  EXPECT_TRUE(fs::exists(cache()));
  // The layout has to be named again here, or run() would ask for a restore in the macOS layout.
  EXPECT_EQ(run({"restore", "--layout", "linux"}).standardOutput, "Put back 2 items.\n");
  EXPECT_TRUE(fs::exists(settings() / "notes.ini"));
}

TEST_F(CliRemoveLinux, SnapIsRefusedWithTheCommandThatRemovesIt) {
  const fs::path snap = dir / "share/applications/firefox_firefox.desktop";
  writeText(snap,
            "[Desktop Entry]\nType=Application\nName=Firefox\nExec=/snap/bin/firefox\nX-SnapInstanceName=firefox\n");
  const ProcessOutput shown = run({"inspect", "--layout", "linux", snap.string()});
  EXPECT_EQ(shown.standardOutput,
            "Refused (installed as a snap): " + snap.string() + "\n  To remove it: sudo snap remove firefox\n");
  // outputJson, unlike runJson, accepts a non-zero exit status, which inspect gives when its one
  // input is refused.
  const auto json = outputJson({"inspect", "--layout", "linux", "-j", snap.string()});
  EXPECT_EQ(json["rejected"][0]["reason"], "snap") << json.dump();
  EXPECT_EQ(json["rejected"][0]["command"], "sudo snap remove firefox") << json.dump();
}

}  // namespace
}  // namespace tidemark::test
