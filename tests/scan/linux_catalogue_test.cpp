// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped Linux catalogue on a synthetic Linux home.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/env/main_bundle.h"
#include "platform/fs/paths.h"
#include "scan/scanner.h"
#include "support/linux_home.h"
#include "support/mounted_tmpfs.h"
#include "support/temp_home.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;
using Found = std::map<std::string, std::set<std::string>>;

EnvironmentLookup noVariables() {
  return [](const char*) { return std::optional<std::string>(); };
}

class LinuxCatalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(home);
    test::LinuxHome::build(home);
  }

  // What each category offers while the `running` programs run (the
  // Trash's own entries left out: its reader is tested with the Trash).
  Found scan(std::set<std::string> running, const EnvironmentLookup& environment = noVariables(),
             const fs::path& mountInfo = "/proc/self/mountinfo") const {
    Scanner scanner{home, std::move(running), true, nullptr};
    scanner.layout = HomeLayout::linuxDesktop(home, environment, mountInfo);
    Found found;
    for (const CategoryRule& rule : loadCatalogue(resourcePath("rules-linux.json"))) {
      if (rule.strategy == ScanStrategy::freedesktopTrash) continue;
      for (const CleanupItem& item : scanner.scan(rule)) found[rule.id].insert(relativePath(item.url, home));
    }
    return found;
  }

  static Found expected() {
    Found found;
    for (const auto& item : test::LinuxHome::offered()) found[item.category].insert(item.path);
    return found;
  }

  test::TempDir dir;
  fs::path home = dir / "home";
};

TEST_F(LinuxCatalogue, FindsTheCachesInstallersAndLogsAndNothingElse) {
  // A program of that name runs, so its cache folder is left alone.
  const Found found = scan({"tmfakeapp"});
  EXPECT_EQ(found, expected());
  std::set<std::string> all;
  for (const auto& [id, items] : found) all.insert(items.begin(), items.end());
  for (const std::string& item : test::LinuxHome::protectedItems()) {
    for (const std::string& offered : all) EXPECT_FALSE(item.starts_with(offered)) << offered << " holds " << item;
  }
  for (const std::string& item : test::LinuxHome::leftAlone()) EXPECT_FALSE(all.contains(item)) << item;
}

// A rule waits for its program; the unknown cache of a program that does not
// run is offered for review.
TEST_F(LinuxCatalogue, CachesOfRunningProgramsAreLeftAlone) {
  Found before = scan({});
  EXPECT_TRUE(before["otherCaches"].contains(".cache/tmfakeapp"));
  Found during = scan({"chromium"});
  EXPECT_FALSE(during.contains("chromiumCache"));
  EXPECT_EQ(during["firefoxCache"], before["firefoxCache"]);
  // The session's own logs too, while the display server runs.
  EXPECT_FALSE(scan({"xorg"}).contains("sessionLogs"));
}

TEST_F(LinuxCatalogue, RulePathsFollowTheXdgVariables) {
  test::makeFile(home / "var/cache/pip/wheels/w", 8192);
  const auto moved = [this](const char* name) -> std::optional<std::string> {
    if (std::string_view(name) == "XDG_CACHE_HOME") return (home / "var/cache").string();
    if (std::string_view(name) == "HOME") return home.string();
    return std::nullopt;
  };
  const Found found = scan({}, moved);
  EXPECT_TRUE(found.at("developerCaches").contains("var/cache/pip/wheels"));
  EXPECT_FALSE(found.at("developerCaches").contains(".cache/pip/http"));
  // Where the rule names no variable, nothing moves.
  EXPECT_TRUE(found.at("npmCache").contains(".npm/_cacache/index-v5"));
}

TEST_F(LinuxCatalogue, AMountedCacheFolderIsNotOffered) {
  test::MountedTmpfs tmpfs(home / ".cache/mounted");
  if (!tmpfs.mounted()) GTEST_SKIP() << "mounting is not permitted here";
  test::makeFile(home / ".cache/mounted/blob", 8192);
  const Found found = scan({});
  for (const std::string& item : found.at("otherCaches")) EXPECT_FALSE(item.starts_with(".cache/mounted")) << item;
}

// The table says a FUSE file system is mounted on a cache folder: it is
// neither offered nor listed for measuring, which would walk into it.
TEST_F(LinuxCatalogue, AFuseMountInTheCacheIsNeitherOfferedNorWalked) {
  test::makeFile(home / ".cache/remote/blob", 8192);
  test::writeText(dir / "mountinfo",
                  "40 35 0:60 / " + (home / ".cache/remote").string() + " rw - fuse.sshfs me@host: rw\n");
  EXPECT_FALSE(scan({}, noVariables(), dir / "mountinfo").at("otherCaches").contains(".cache/remote"));
  Scanner scanner{home, {}, true, nullptr};
  scanner.layout = HomeLayout::linuxDesktop(home, noVariables(), dir / "mountinfo");
  std::set<std::string> listed;
  for (const CleanupItem& item : scanner.directoryChildren(home / ".cache", CategoryRule{})) {
    listed.insert(relativePath(item.url, home));
  }
  EXPECT_TRUE(listed.contains(".cache/someapp"));
  EXPECT_FALSE(listed.contains(".cache/remote"));
}

// A tmpfs at ~/Downloads is the user's own volume: its installers are offered.
TEST_F(LinuxCatalogue, InstallersOnAVolumeMountedAtDownloadsAreOffered) {
  test::MountedTmpfs tmpfs(home / "Downloads");
  if (!tmpfs.mounted()) GTEST_SKIP() << "mounting is not permitted here";
  test::makeFile(home / "Downloads/tool.deb", 8192);
  test::makeFile(home / "Downloads" / (".Trash-" + std::to_string(::getuid())) / "files/old.deb", 8192);
  EXPECT_EQ(scan({}).at("downloadedInstallers"), (std::set<std::string>{"Downloads/tool.deb"}));
}

TEST(RulePaths, VariablesAndProfileFolders) {
  test::TempDir dir;
  const fs::path home = dir.path();
  for (const char* profile : {"Default", "Profile 1", ".hidden"}) fs::create_directories(home / ".config/b" / profile);
  test::writeText(home / ".config/b/Local State", "a file");
  fs::create_directory_symlink(home / ".config/b/Default", home / ".config/b/Link");
  const XdgDirs xdg;  // empty: the defaults below the home
  using Paths = std::vector<fs::path>;
  EXPECT_EQ(expandRulePaths("$XDG_CONFIG_HOME/b/*/Cache", home, xdg),
            (Paths{home / ".config/b/Default/Cache", home / ".config/b/Profile 1/Cache"}));
  EXPECT_EQ(expandRulePaths("$XDG_CACHE_HOME", home, xdg), Paths{home / ".cache"});
  EXPECT_EQ(expandRulePaths("$XDG_DATA_HOME/xorg", home, XdgDirs::resolve(home, {})),
            Paths{home / ".local/share/xorg"});
  EXPECT_EQ(expandRulePaths("$HOME/x", home, xdg), Paths{"$HOME/x"});
  EXPECT_EQ(expandRulePaths("~/Library/Caches", home, xdg), Paths{home / "Library/Caches"});
  EXPECT_TRUE(expandRulePaths("~/missing/*/Cache", home, xdg).empty());
}

}  // namespace
}  // namespace tidemark
