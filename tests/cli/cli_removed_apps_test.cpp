// SPDX-License-Identifier: GPL-3.0-or-later
// `scan` on a Linux home lists the folders of removed apps for review, with
// the reason each is there, from what this computer has installed.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <map>

#include "platform/process/process.h"
#include "support/linux_home.h"
#include "support/removed_apps_home.h"
#include "support/scoped_variable.h"
#include "support/temp_home.h"

namespace tidemark::test {
namespace {

namespace fs = std::filesystem;

TEST(CliRemovedApps, ScanOffersUnclaimedFoldersUnticked) {
  TempDir dir;
  const RemovedAppsHome fixture(dir.path());
  fixture.build();
  // The program reads this computer's own dpkg database and Flatpak
  // installation, which know nothing of the fixture's.
  for (const char* claimed :
       {".config/tmorphan-pkgtool", ".config/tmorphanlib-2.0", ".var/app/org.example.TmorphanSystem"}) {
    fs::remove_all(fixture.home / claimed);
  }
  const RunningProgram running(fixture.programs, RemovedAppsHome::kRunningProgram);
  ASSERT_TRUE(running.running());
  const ScopedVariable path("PATH", fixture.commands.string() + ":" + std::getenv("PATH"));
  const ScopedVariable dataDirs("XDG_DATA_DIRS", fixture.dataDirs.string());

  const ProcessResult result = runProcess(TIDEMARK_CLI, {"scan", "--home", fixture.home.string(), "--json"}, "");
  ASSERT_TRUE(result.launched());
  ASSERT_EQ(result.output.exitStatus, 0) << result.output.standardError;
  const auto json = nlohmann::json::parse(result.output.standardOutput, nullptr, false);
  std::map<std::string, bool> found;  // path below the home: selected
  for (const auto& category : json["categories"]) {
    if (category["id"] != "removedAppData") continue;
    EXPECT_EQ(category["risk"], "review");
    for (const auto& item : category["items"]) {
      const fs::path url = item["path"].get<std::string>();
      found[url.lexically_relative(fixture.home).string()] = item["selected"].get<bool>();
      EXPECT_EQ(item["scope"]["bundleID"], url.filename().string());
    }
  }
  std::map<std::string, bool> expected;
  for (const auto& folder : RemovedAppsHome::offered()) expected[folder.path] = false;
  EXPECT_EQ(found, expected);
}

}  // namespace
}  // namespace tidemark::test
