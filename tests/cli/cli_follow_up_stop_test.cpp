// SPDX-License-Identifier: GPL-3.0-or-later
// `trash --remove --yes` and `restore` stopped midway by Ctrl+C, a kill or
// SIGKILL, run as the real binary: what they did is said, and the history
// and the Trash are left as a finished run leaves them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

#include "cli_run_fixture.h"
#include "support/child_process.h"

namespace tidemark::test {
namespace {

class CliFollowUpStop : public CliRun {
 protected:
  // The only cache: a folder of `files` empty files (and one that makes it
  // worth offering), moved to the Trash by cleanup 1.
  void cleanBigFolder(int files) {
    fs::remove_all(home() / "Library/Caches");
    makeFile(home() / "Library/Caches/big/data", 4096);
    for (int i = 0; i < files; ++i) {
      const fs::path file = home() / "Library/Caches/big" / ("f" + std::to_string(i));
      ::close(::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    }
    runJson({"clean", "--rules", rules(), "--category", "caches", "--yes", "--json"});
  }

  // Sends `signal` to the process held still (so it lands long before the
  // end), then waits for it; its wait status.
  static int signalHeld(pid_t pid, int signal) {
    ::kill(pid, SIGSTOP);
    ::kill(pid, signal);
    ::kill(pid, SIGCONT);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
  }

  static std::string signalName(int signal) { return signal == SIGINT ? "SIGINT" : "SIGTERM"; }
};

// Stopped inside a folder it was deleting, a removal says how far it got; a
// kill leaves the same on record: put back, the folder comes back incomplete.
TEST_F(CliFollowUpStop, ARemovalStoppedInsideAFolderSaysSoAndItComesBackIncomplete) {
  for (const int signal : {SIGINT, SIGTERM, SIGKILL}) {
    SCOPED_TRACE(signal);
    cleanBigFolder(20000);
    const fs::path trashed = home() / ".Trash/big";
    // The removal deletes in listing order: once the first listed file is gone it runs.
    const fs::path first = fs::directory_iterator(trashed)->path();
    const pid_t removal = start({"trash", "--remove", "--yes"}, dir / "out.txt", dir / "err.txt");
    ASSERT_TRUE(runsUntil(removal, [&] { return !fs::exists(first); }))
        << "the removal ended before it could be stopped";
    const int status = signalHeld(removal, signal);
    ASSERT_TRUE(fs::exists(trashed)) << "the removal ended before it could be stopped";

    if (signal == SIGKILL) {
      EXPECT_TRUE(WIFSIGNALED(status));
    } else {
      EXPECT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
      const std::string out = readText(dir / "out.txt");
      EXPECT_TRUE(out.starts_with("Deleted part of 1 item; ")) << out;
      EXPECT_NE(out.find("Partly deleted: " + trashed.string() + " ("), std::string::npos) << out;
      EXPECT_NE(out.find("; the rest is still in the Trash: the removal was stopped)\n"), std::string::npos) << out;
      EXPECT_EQ(readText(dir / "err.txt"), "tidemark-cli: stopped by " + signalName(signal) +
                                               "; what was not deleted yet is still in the Trash\n");
    }
    const ProcessOutput back = run({"restore"});
    EXPECT_EQ(back.exitStatus, 0) << back.standardError;
    EXPECT_EQ(back.standardOutput,
              "Put back 1 item.\nCame back incomplete: " + (home() / "Library/Caches/big").string() +
                  " (part of it had been deleted for good)\n");
  }
}

// A restore stops after the item at hand: what it says it put back is back,
// the rest is still listed in the Trash and comes back with the next one.
TEST_F(CliFollowUpStop, ARestoreStoppedMidwayPutsBackWhatItSaysAndNoMore) {
  constexpr int kItems = 2000;
  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    fs::remove_all(home() / "Library/Caches");
    for (int i = 0; i < kItems; ++i) makeFile(home() / "Library/Caches" / ("c" + std::to_string(i)) / "blob");
    runJson({"clean", "--rules", rules(), "--category", "caches", "--yes", "--json"});
    // Put back newest first: once the twentieth from the end is back, it runs.
    const auto moved = storedEntries(runJson({"trash", "-j"})[0]["cleanup"]);
    ASSERT_EQ(moved.size(), static_cast<std::size_t>(kItems));
    const fs::path twentieth = moved[kItems - 20].originalPath;
    const pid_t restore = start({"restore"}, dir / "out.txt", dir / "err.txt");
    ASSERT_TRUE(runsUntil(restore, [&] { return fs::exists(twentieth); }))
        << "the restore ended before it could be stopped";
    const int status = signalHeld(restore, signal);

    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
    EXPECT_EQ(readText(dir / "err.txt"),
              "tidemark-cli: stopped by " + signalName(signal) + "; the items not reached are still in the Trash\n");
    const std::size_t left = static_cast<std::size_t>(std::distance(fs::directory_iterator(home() / ".Trash"), {}));
    ASSERT_GT(left, 0u) << "the restore ended before it could be stopped";
    EXPECT_EQ(readText(dir / "out.txt"), "Put back " + std::to_string(kItems - left) + " items.\n");
    EXPECT_EQ(runJson({"trash", "--json"})[0]["items"].size(), left);
    EXPECT_EQ(runJson({"restore", "--json"})["restoredCount"], left);
    EXPECT_TRUE(fs::is_empty(home() / ".Trash"));
  }
}

// Whether strace can run a program here, to kill it at a chosen system call.
bool canTrace() {
  if (::access("/usr/bin/strace", X_OK) != 0) return false;
  const ProcessResult result = runProcess("/usr/bin/strace", {"-f", "-qq", "-o", "/dev/null", "/bin/true"}, "");
  return result.launched() && result.output.exitStatus == 0;
}

// Killed between putting an entry back (or deleting it) and unlinking its
// info file: the next command takes the info file and its line of sizes
// away, so the desktop's Trash lists no entry that is not there.
TEST_F(CliFollowUpStop, AKillBeforeTheInfoFileGoesLeavesNoEntryBehind) {
  if (!canTrace()) GTEST_SKIP() << "strace cannot run programs here";
  writeText(dir / "linux-rules.json", R"([{"id":"caches","symbol":"x","risk":"safe","action":"moveToTrash",
                                           "strategy":"directoryChildren","paths":["~/.cache"]}])");
  const fs::path trash = home() / ".local/share/Trash";
  const fs::path info = trash / "info/tool.trashinfo";
  for (const bool removing : {false, true}) {
    SCOPED_TRACE(removing ? "trash --remove" : "restore");
    writeText(home() / ".cache/tool/data", "cached");
    runJson({"clean", "--layout", "linux", "--rules", (dir / "linux-rules.json").string(), "--category", "caches",
             "--yes", "--json"});
    ASSERT_TRUE(fs::exists(info));
    ASSERT_NE(readText(trash / "directorysizes").find(" tool\n"), std::string::npos);
    std::vector<std::string> followUp = {"-f",        "-qq",
                                         "-o",        "/dev/null",
                                         "-P",        (trash / "info").string(),
                                         "-e",        "trace=unlinkat",
                                         "-e",        "inject=unlinkat:signal=SIGKILL:when=1",
                                         TIDEMARK_CLI};
    for (const char* arg :
         removing ? std::vector<const char*>{"trash", "--remove", "--yes"} : std::vector<const char*>{"restore"}) {
      followUp.emplace_back(arg);
    }
    followUp.insert(followUp.end(), {"--home", home().string(), "--layout", "linux"});
    const ProcessResult killed = runProcess("/usr/bin/strace", followUp, "");
    ASSERT_EQ(killed.output.exitStatus, 128 + SIGKILL) << killed.output.standardError;
    EXPECT_FALSE(fs::exists(trash / "files/tool"));
    EXPECT_EQ(fs::exists(home() / ".cache/tool/data"), !removing);
    ASSERT_TRUE(fs::exists(info)) << "killed after the info file went";

    const ProcessOutput listed = run({"trash", "--layout", "linux"});
    EXPECT_EQ(listed.exitStatus, 0) << listed.standardError;
    EXPECT_FALSE(fs::exists(info));
    EXPECT_EQ(readText(trash / "directorysizes").find(" tool\n"), std::string::npos);
    if (::access("/usr/bin/trash-list", X_OK) == 0) {
      const ProcessResult trashList =
          runProcess("/usr/bin/env", {"-u", "XDG_DATA_HOME", "HOME=" + home().string(), "trash-list"}, "");
      // trash-list also lists the trashes of every mounted volume, other tests' too: only this entry counts.
      EXPECT_EQ(trashList.output.standardOutput.find((home() / ".cache/tool").string()), std::string::npos)
          << trashList.output.standardOutput;
    }
    fs::remove_all(home() / ".cache/tool");
  }
}

}  // namespace
}  // namespace tidemark::test
