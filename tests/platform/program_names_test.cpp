// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/process/program_names.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/process/process_table.h"
#include "platform/process/running_apps.h"
#include "support/linux_home.h"
#include "support/temp_home.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::Not;

// What a package tool looks like while it runs, and the name a rule waits for.
TEST(ProgramNames, ToolsRunByAnInterpreterGoByTheirScript) {
  const struct {
    const char* executable;
    std::vector<std::string> commandLine;
    const char* commandName;
    const char* wanted;  // a name of the set; empty: none beyond the first three
  } cases[] = {
      // npm renames its process to its title.
      {"/usr/bin/node", {"npm run wait"}, "npm run wait", "npm"},
      {"/usr/bin/node", {"node", "/usr/lib/node_modules/npm/bin/npm-cli.js", "install"}, "node", "npm"},
      {"/usr/bin/node", {"node", "/usr/bin/npm", "ci"}, "node", "npm"},
      {"/usr/bin/node", {"node", "--max-old-space-size=4096", "-r", "ts-node/register", "/usr/bin/npx"}, "node", "npx"},
      {"/usr/bin/nodejs", {"/usr/bin/nodejs", "/usr/share/yarn/bin/yarn.js", "add", "x"}, "nodejs", "yarn"},
      {"/home/u/.nvm/versions/node/v20.1.0/bin/node", {"node", "/p/.yarn/releases/yarn-4.1.0.cjs"}, "node", "yarn"},
      {"/usr/bin/python3.11", {"python3", "-m", "pip", "install", "-r", "req.txt"}, "python3", "pip"},
      {"/usr/bin/python3.11", {"/usr/bin/python3", "-u", "/home/u/.local/bin/pip3", "download"}, "pip3", "pip3"},
      {"/usr/bin/python3.11", {"python3", "-W", "ignore", "-m", "pip._internal", "list"}, "python3", "pip"},
      {"/usr/bin/perl", {"perl", "/usr/bin/cpan", "Moose"}, "cpan", "cpan"},
      {"/usr/bin/cargo", {"cargo", "build"}, "cargo", "cargo"},
  };
  for (const auto& c : cases) {
    EXPECT_THAT(programNamesOf(c.executable, c.commandLine, c.commandName), Contains(c.wanted)) << c.commandLine[0];
  }
  // Code on the command line runs no script, and a script of a program that
  // is no interpreter is just an argument.
  EXPECT_EQ(scriptProgram("/usr/bin/node", {"node", "-e", "require('npm')"}), "");
  EXPECT_EQ(scriptProgram("/usr/bin/python3", {"python3", "-c", "import pip", "pip"}), "");
  EXPECT_EQ(scriptProgram("/usr/bin/python3", {"python3", "-m"}), "");
  EXPECT_EQ(scriptProgram("/usr/bin/vim", {"vim", "npm-cli.js"}), "");
  EXPECT_THAT(programNamesOf("/usr/bin/vim", {"vim", "npm-cli.js"}, "vim"), Not(Contains("npm")));
}

// The process table as the kernel shows it: a renamed node, a script, and
// names are lower-cased.
TEST(ProgramNames, ProcessNamesReadTheCommandLine) {
  test::TempDir proc;
  const auto add = [&](int pid, const std::string& exe, const std::string& cmdline, const std::string& comm) {
    const fs::path folder = proc / std::to_string(pid);
    test::writeText(folder / "status", "Name:\tx\nUid:\t" + std::to_string(::getuid()) + "\t0\t0\t0\n");
    test::writeText(folder / "stat",
                    std::to_string(pid) + " (x) S 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20\n");
    test::writeText(folder / "cmdline", cmdline);
    test::writeText(folder / "comm", comm + "\n");
    fs::create_symlink(exe, folder / "exe");
  };
  add(10, "/usr/bin/node", std::string("npm run wait\0\0\0\0", 16), "npm run wait");
  add(11, "/usr/bin/python3.11", std::string("python3\0-m\0pip\0install\0", 23), "python3");
  add(12, "/opt/Tool/Tool", std::string("/opt/Tool/Tool\0--x\0", 19), "Tool");
  EXPECT_EQ(processCommandLine(proc / "11"), (std::vector<std::string>{"python3", "-m", "pip", "install"}));
  EXPECT_EQ(processCommandLine(proc / "10"), std::vector<std::string>{"npm run wait"});
  EXPECT_EQ(processCommandLine(proc / "99"), std::vector<std::string>{});
  const std::set<std::string> names = ProcessRunningApps(proc.path()).processNames();
  for (const char* name : {"node", "npm", "npm run wait", "python3.11", "pip", "tool"}) {
    EXPECT_THAT(names, Contains(name));
  }
}

// A real process renamed the way npm renames itself.
TEST(ProgramNames, ARealProcessGoesByItsTitlesFirstWord) {
  test::TempDir dir;
  const test::RunningProgram node(dir / "bin", "node", "npm run wait");
  ASSERT_TRUE(node.running());
  EXPECT_THAT(ProcessRunningApps().processNames(), Contains("npm"));
}

}  // namespace
}  // namespace tidemark
