// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/process/process.h"

#include <gtest/gtest.h>

#include "support/temp_home.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;

// Runs real children through runProcess and checks the outputs, exit status or launch error that
// come back. Most tests go through shell, where the "sh" after the command becomes $0, so that
// "first arg" and "second" arrive as $1 and $2.
ProcessResult shell(const std::string& command, std::string_view input = {}) {
  return runProcess("/bin/sh", {"-c", command, "sh", "first arg", "second"}, input);
}

TEST(RunProcess, PassesArgumentsAndInputAndCollectsBothOutputs) {
  const ProcessResult run = shell(R"(printf '%s|%s' "$1" "$2"; cat >&2; exit 3)", "from stdin");
  ASSERT_TRUE(run.launched()) << run.launchError.message();
  EXPECT_EQ(run.output.standardOutput, "first arg|second");
  EXPECT_EQ(run.output.standardError, "from stdin");
  EXPECT_EQ(run.output.exitStatus, 3);
}

TEST(RunProcess, LargeOutputOnBothPipesAndLargeInputDoNotBlock) {
  // Far more than a pipe holds, on every pipe at once.
  const std::string input(1 << 20, 'i');
  // The child fills standard error before cat reads any input, so a caller that wrote all its
  // input before reading would wait forever, and the child with it.
  const ProcessResult run = shell("head -c 2000000 /dev/zero >&2; cat; head -c 3000000 /dev/zero", input);
  ASSERT_TRUE(run.launched());
  EXPECT_EQ(run.output.standardOutput.size(), input.size() + 3000000);
  EXPECT_EQ(run.output.standardError.size(), 2000000u);
  EXPECT_EQ(run.output.exitStatus, 0);
}

TEST(RunProcess, ChildThatIgnoresItsInputDoesNotHurtTheCaller) {
  // The child closes its standard input, so writing the rest meets a broken pipe, whose SIGPIPE
  // would by default end the caller.
  const ProcessResult run = shell("exec 0<&-; echo done", std::string(1 << 20, 'x'));
  ASSERT_TRUE(run.launched());
  EXPECT_EQ(run.output.standardOutput, "done\n");
  EXPECT_EQ(run.output.exitStatus, 0);
}

TEST(RunProcess, KilledChildReportsNonZeroStatus) {
  const ProcessResult run = shell("kill -9 $$");
  ASSERT_TRUE(run.launched());
  // Death by a signal is reported the way shells do it, 128 plus the signal number, here 137.
  EXPECT_EQ(run.output.exitStatus, 128 + 9);
}

TEST(RunProcess, LaunchFailuresAreValues) {
  test::TempDir dir;
  const ProcessResult missing = runProcess(dir / "missing", {}, "input");
  EXPECT_EQ(missing.launchError, std::errc::no_such_file_or_directory);
  EXPECT_FALSE(missing.launchError.message().empty());

  test::writeText(dir / "not-executable", "#!/bin/sh\n");
  // With no execute bit at all, even root is refused.
  fs::permissions(dir / "not-executable", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(runProcess(dir / "not-executable", {}, {}).launchError, std::errc::permission_denied);
}

}  // namespace
}  // namespace tidemark
