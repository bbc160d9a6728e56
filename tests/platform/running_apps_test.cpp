// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/process/running_apps.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "support/fake_running_apps.h"
#include "support/linux_home.h"
#include "support/temp_home.h"

// Checks how running apps are found, matched to their bundles and ended. RealProcess starts a copy
// of sleep inside a made-up bundle, so that ProcessRunningApps can be tried on a live process from
// listing to termination. Other tests cover the bundle path rule, a pid that now belongs to
// another process, the fake used in place of the real list, and the names of programs outside
// bundles.
extern char** environ;

namespace tidemark {
namespace {

namespace fs = std::filesystem;

// The innermost bundle with the executable below its Contents/MacOS wins, and ".app" matches in
// either case. Folder names must match whole, so "MacOSX" does not count.
TEST(RunningApps, BundleOfAnExecutable) {
  const struct {
    const char* executable;
    const char* bundle;  // empty: none
  } cases[] = {
      {"/Applications/Editor.app/Contents/MacOS/Editor", "/Applications/Editor.app"},
      {"/Applications/Editor.APP/Contents/MacOS/helpers/agent", "/Applications/Editor.APP"},
      {"/A/Outer.app/Contents/Frameworks/Inner.app/Contents/MacOS/inner", "/A/Outer.app/Contents/Frameworks/Inner.app"},
      {"/A/Outer.app/Contents/Resources/tool", ""},
      {"/A/Folder/Contents/MacOS/x", ""},
      {"/A/Fake.app/Contents/MacOSX/y", ""},
      {"/usr/bin/sleep", ""},
  };
  for (const auto& c : cases) {
    const auto bundle = appBundleOfExecutable(c.executable);
    EXPECT_EQ(bundle.value_or(fs::path()), fs::path(c.bundle)) << c.executable;
  }
}

// Owns one child process: pid is above 0 while the child still has to be killed and reaped, and -1
// otherwise.
class RealProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    bundle = dir / "Tester.app";
    test::writeText(bundle / "Contents/Info.plist",
                    test::xmlPlist({{"CFBundleIdentifier", "com.example.Tester"}, {"CFBundleName", "Tester Name"}}));
    const fs::path executable = bundle / "Contents/MacOS/Tester";
    fs::create_directories(executable.parent_path());
    // A copy is needed, because the kernel shows the resolved path of an executable and a link
    // would appear as the system's sleep, outside the bundle.
    fs::copy_file(fs::exists("/usr/bin/sleep") ? "/usr/bin/sleep" : "/bin/sleep", executable);
    char arg0[] = "Tester";
    char arg1[] = "30";
    char* argv[] = {arg0, arg1, nullptr};
    ASSERT_EQ(::posix_spawn(&pid, executable.c_str(), nullptr, nullptr, argv, environ), 0);
  }
  void TearDown() override {
    // The check matters: kill with pid -1 would signal every process the user may signal.
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }
  std::optional<RunningApp> find(const RunningApps& apps) const {
    for (const auto& app : apps.list()) {
      if (app.pid == pid) return app;
    }
    return std::nullopt;
  }

  test::TempDir dir;
  fs::path bundle;
  pid_t pid = -1;
};

TEST_F(RealProcess, IsListedTerminatedAndGone) {
  ProcessRunningApps apps;
  // The kernel shows the new executable once exec has happened.
  std::optional<RunningApp> app;
  // Waits at most 200 times 10 ms, about two seconds.
  for (int i = 0; i < 200 && !(app = find(apps)); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(app);
  EXPECT_EQ(app->bundleIdentifier, "com.example.Tester");
  EXPECT_EQ(app->name, "Tester Name");
  EXPECT_EQ(app->bundleURL, bundle);
  EXPECT_EQ(apps.withBundleIdentifier("com.example.Tester").size(), 1u);
  EXPECT_TRUE(apps.withBundleIdentifier("com.example.tester").empty());
  // The folder "x" does not exist, so the path can only match once "x/.." is folded away.
  EXPECT_EQ(apps.fromBundle(dir / "x/../Tester.app").size(), 1u);
  EXPECT_FALSE(apps.isTerminated(*app));

  ASSERT_TRUE(apps.terminate(*app));
  bool ended = false;
  for (int i = 0; i < 300 && !(ended = apps.isTerminated(*app)); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The child has not been reaped yet, so it is still in the process table as a zombie and must
  // count as terminated all the same.
  EXPECT_TRUE(ended);
  EXPECT_FALSE(find(apps));
  ::waitpid(pid, nullptr, 0);
  // Once reaped, the number may go to another process, so TearDown must not signal it.
  pid = -1;
  EXPECT_TRUE(apps.isTerminated(*app));
  EXPECT_FALSE(apps.terminate(*app));
}

TEST(RunningApps, NeverSignalsARecycledPid) {
  ProcessRunningApps apps;
  // This very process, but with another start time: the listed instance is gone.
  const RunningApp stale{"com.example.gone", "Gone", "/Applications/Gone.app", ::getpid(), 1};
  EXPECT_TRUE(apps.isTerminated(stale));
  // Were the start time ignored, the signal would hit the test program itself.
  EXPECT_FALSE(apps.terminate(stale));
}

TEST(RunningApps, FakeEndsAppsUnlessTheyRefuse) {
  test::FakeRunningApps apps;
  const RunningApp editor = apps.add("com.example.editor", "Editor");
  const RunningApp stubborn = apps.add("com.example.stubborn", "Stubborn");
  apps.refusing.insert(stubborn.pid);
  EXPECT_TRUE(apps.terminate(editor));
  // True means that the request was made, not that the app ended: the stubborn one stays listed.
  EXPECT_TRUE(apps.terminate(stubborn));
  EXPECT_TRUE(apps.isTerminated(editor));
  EXPECT_FALSE(apps.isTerminated(stubborn));
  EXPECT_EQ(apps.list().size(), 1u);
  EXPECT_EQ(apps.terminateRequests.size(), 2u);
}

// Programs outside any .app count by the name of their executable, lower-cased.
TEST(RunningApps, ProcessNamesNameEveryProgramOfTheUser) {
  test::TempDir dir;
  // The remainder keeps the name to 10 characters at most, below the 15 the kernel keeps of a
  // command name.
  const std::string name = "TmRun" + std::to_string(::getpid() % 100000);
  const test::RunningProgram program(dir / "bin", name);
  ASSERT_TRUE(program.running());
  std::string lower = name;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_TRUE(ProcessRunningApps().processNames().contains(lower));
  EXPECT_TRUE(test::FakeRunningApps().processNames().empty());
}

}  // namespace
}  // namespace tidemark
