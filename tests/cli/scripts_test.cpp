// SPDX-License-Identifier: GPL-3.0-or-later
// The developer scripts as a newcomer meets them, with stand-in programs on
// PATH so that nothing is installed or built.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/process/process.h"
#include "support/temp_home.h"

namespace tidemark::test {
namespace {

namespace fs = std::filesystem;

class Scripts : public ::testing::Test {
 protected:
  // A program on the stand-in PATH that runs `body`.
  void standIn(const std::string& name, const std::string& body) {
    const fs::path file = dir / "bin" / name;
    writeText(file, "#!/bin/bash\n" + body + "\n");
    ::chmod(file.c_str(), 0755);
  }
  // A copy of the project's script, run with only the stand-ins on PATH.
  ProcessOutput runScript(const std::string& script, const std::vector<std::string>& args = {}) {
    fs::create_directories(dir / "project/scripts");
    for (const char* name : {"install-deps.sh", "run.sh"}) {
      fs::copy_file(fs::path(TIDEMARK_SOURCE) / "scripts" / name, dir / "project/scripts" / name,
                    fs::copy_options::overwrite_existing);
    }
    std::vector<std::string> all = {"PATH=" + (dir / "bin").string() + ":/usr/bin:/bin",
                                    (dir / "project/scripts" / script).string()};
    all.insert(all.end(), args.begin(), args.end());
    return runProcess("/usr/bin/env", all, "").output;
  }
  TempDir dir;
};

// Without sudo, and not root, the script says what to do in one line.
TEST_F(Scripts, InstallDepsWithoutSudoSaysToRunItAsRoot) {
  if (fs::exists("/usr/bin/sudo") || fs::exists("/bin/sudo")) GTEST_SKIP() << "sudo is installed here";
  standIn("id", "echo 1000");
  standIn("dpkg-query", "exit 1");  // nothing installed
  const ProcessOutput out = runScript("install-deps.sh");
  EXPECT_EQ(out.exitStatus, 1);
  EXPECT_TRUE(out.standardError.ends_with(
      "install-deps.sh: installing needs root: run it as root (su -c scripts/install-deps.sh) or install sudo\n"))
      << out.standardError;
}

// The build is announced as taking minutes only when there is no program yet.
TEST_F(Scripts, RunSaysABuildIsComingOnlyWhenOneIs) {
  standIn("dpkg-query", "printf 'install ok installed'");
  standIn("cmake", "exit 0");
  for (const char* file : {"src/a.cpp", "resources/rules.json", "CMakeLists.txt", "CMakePresets.json"}) {
    writeText(dir / "project" / file, "");
  }
  const ProcessOutput first = runScript("run.sh", {"cli", "--version"});
  EXPECT_NE(first.standardError.find("the first build takes a few minutes"), std::string::npos) << first.standardError;
  for (const char* program : {"tidemark", "tidemark-cli"}) {
    writeText(dir / "project/build/default/bin" / program, "#!/bin/bash\necho ran\n");
    ::chmod((dir / "project/build/default/bin" / program).c_str(), 0755);
  }
  const ProcessOutput built = runScript("run.sh", {"cli", "--version"});
  EXPECT_EQ(built.standardOutput, "ran\n");
  EXPECT_EQ(built.standardError, "") << built.standardError;
}

}  // namespace
}  // namespace tidemark::test
