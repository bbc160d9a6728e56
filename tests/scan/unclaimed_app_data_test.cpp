// SPDX-License-Identifier: GPL-3.0-or-later
// Folders of removed apps in a Linux home: which are offered, with what
// reason, and which never are.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/fs/paths.h"
#include "scan/scanner.h"
#include "scan/unclaimed_app_data.h"
#include "support/mounted_tmpfs.h"
#include "support/removed_apps_home.h"
#include "support/temp_home.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;
using test::ageTree;
using test::makeFile;

// Claims the names it was given, as installed software would.
NameClaims claiming(std::set<std::string> names) {
  // The set moves into the returned function, which therefore stays valid after this call ends.
  // The lookup builds a std::string because a plain std::set<std::string> cannot be searched with
  // a string_view, and it heeds case.
  return [names = std::move(names)](std::string_view name) { return names.contains(std::string(name)); };
}

class UnclaimedAppDataTest : public ::testing::Test {
 protected:
  // Relative path to detail, for what `search` offers.
  std::map<std::string, std::string> offered(const UnclaimedAppData& search) const {
    // Scope and size are checked here for each offered item, so every test that goes through this
    // helper checks them as well. An item without detail gets an empty text instead of failing.
    std::map<std::string, std::string> found;
    for (const CleanupItem& item : search.find({})) {
      EXPECT_EQ(item.scope, CleanupScope::appLeftover(item.name));
      EXPECT_GT(item.size, 0) << item.url;
      found[relativePath(item.url, home)] = item.detail.value_or("");
    }
    return found;
  }

  // Without arguments no name is claimed, so whatever a test finds missing was held back by some
  // other rule.
  UnclaimedAppData search(std::set<std::string> claimed = {}) const {
    return UnclaimedAppData{home, XdgDirs{}, claiming(std::move(claimed))};
  }

  // Must stay above home, which is built from it; members are initialised in the order they are
  // declared.
  test::TempDir dir;
  fs::path home = dir / "home";
};

TEST_F(UnclaimedAppDataTest, OffersOldUnclaimedFoldersWithTheReason) {
  // The first four are to be offered. Each of the others breaks one rule: a claimed name, an
  // excluded name, a hidden name, a place that is not searched (.cache, Documents), or a name
  // under .var/app that is no application id.
  for (const char* folder : {".config/gone", ".local/share/gone-data", ".local/state/gone-state",
                             ".var/app/org.example.Gone", ".config/claimed", ".config/Excluded", ".config/.hidden",
                             ".cache/gone-cache", ".var/app/not-an-id", "Documents/gone"}) {
    makeFile(home / folder / "file", 8192);
  }
  // A plain file and a link lie next to the folders; neither is a folder of its own and neither
  // may be offered.
  makeFile(home / ".config/a-file", 8192);
  makeFile(dir / "elsewhere/settings", 8192);
  test::makeLink(home / ".config/linked", dir / "elsewhere");
  // Ages everything, the target of the link included, so a recent change cannot be the reason why
  // something is left out.
  ageTree(dir.path(), 60);

  UnclaimedAppData s = search({"claimed"});
  // Written in small letters while the folder is called Excluded: names are excluded without
  // regard to case.
  s.excludedNames = {"excluded"};
  const std::string day = " \u00B7 ";  // the separator; the date follows it
  const auto found = offered(s);
  std::set<std::string> paths;
  for (const auto& [path, detail] : found) paths.insert(path);
  EXPECT_EQ(paths, (std::set<std::string>{".config/gone", ".local/share/gone-data", ".local/state/gone-state",
                                          ".var/app/org.example.Gone"}));
  // The detail has three parts, as in "~/.config · No installed app uses this folder · " followed
  // by a date. Comparing only the start keeps the test independent of how the date is written.
  EXPECT_TRUE(found.at(".config/gone").starts_with("~/.config" + day + "No installed app uses this folder" + day));
  EXPECT_TRUE(found.at(".var/app/org.example.Gone")
                  .starts_with("~/.var/app" + day + "Flatpak org.example.Gone is no longer installed" + day));
}

// Anything in the folder, however deep, changed within the quiet period
// keeps it; the folder's own age is not enough.
TEST_F(UnclaimedAppDataTest, ARecentChangeAnywhereInsideKeepsTheFolder) {
  makeFile(home / ".config/old/a/b/c/settings", 8192);
  makeFile(home / ".config/touched/a/b/c/settings", 8192);
  makeFile(home / ".config/edge/settings", 8192);
  // The whole home is aged first and single items are made younger afterwards; the other way round
  // this call would wipe out the differences.
  ageTree(home, 60);
  // Only the file becomes 3 days old. The folders above it stay at 60, so the change can be found
  // only by looking all the way down.
  ageTree(home / ".config/touched/a/b/c/settings", 3);
  // 29 days still falls within the quiet period, while the 60 days of .config/old lie beyond it.
  ageTree(home / ".config/edge", 29);
  const auto found = offered(search());
  EXPECT_TRUE(found.contains(".config/old"));
  EXPECT_FALSE(found.contains(".config/touched"));
  EXPECT_FALSE(found.contains(".config/edge"));
}

TEST_F(UnclaimedAppDataTest, MovedXdgFoldersAreSearchedInstead) {
  makeFile(home / "cfg/gone/settings", 8192);
  makeFile(home / ".config/default-gone/settings", 8192);
  ageTree(home, 60);
  UnclaimedAppData s = search();
  // The new place replaces ~/.config rather than adding to it, so an equally old folder in the
  // default place is no longer found.
  s.xdg.configHome = home / "cfg";
  const auto found = offered(s);
  EXPECT_TRUE(found.contains("cfg/gone"));
  EXPECT_FALSE(found.contains(".config/default-gone"));
}

TEST_F(UnclaimedAppDataTest, AFolderHoldingAnotherFileSystemIsNotOffered) {
  makeFile(home / ".config/gone/settings", 8192);
  // The mount point has to exist before the file system can be mounted on it.
  fs::create_directories(home / ".config/holds-mount/mnt");
  makeFile(home / ".config/holds-mount/settings", 8192);
  test::MountedTmpfs tmpfs(home / ".config/holds-mount/mnt");
  if (!tmpfs.mounted()) GTEST_SKIP() << "mounting is not permitted here";
  ageTree(home, 60);
  const auto found = offered(search());
  // Shows that the search did work, so the absence of holds-mount comes from the mount and not
  // from an empty result.
  EXPECT_TRUE(found.contains(".config/gone"));
  EXPECT_FALSE(found.contains(".config/holds-mount"));
}

TEST(NewestChange, StopsAtTheFirstNewItemAndRefusesWhatItCannotWalk) {
  test::TempDir dir;
  const auto now = std::chrono::system_clock::now();
  makeFile(dir / "tree/a/old", 4096);
  ageTree(dir / "tree", 40);
  // Nothing in the tree is newer than the limit of 30 days, so the walk runs to its end and
  // returns the real newest change, about 40 days back. Comparing with 39 leaves a day for the
  // time between taking now and ageing the tree.
  const auto newest = newestChange(dir / "tree", now - std::chrono::days(30), {});
  ASSERT_TRUE(newest);
  EXPECT_LT(*newest, now - std::chrono::days(39));
  EXPECT_FALSE(newestChange(dir / "missing", now, {}));
  makeFile(dir / "file", 4096);
  EXPECT_FALSE(newestChange(dir / "file", now, {}));
  std::stop_source stopped;
  stopped.request_stop();
  // A walk that was stopped gives no value, since the newest change it has seen so far could be
  // older than one it has not reached.
  EXPECT_FALSE(newestChange(dir / "tree", now, stopped.get_token()));
}

// Through the scanner: the Linux layout's safety rules let a leftover folder
// of ~/.config go (it is protected otherwise), and running programs claim
// their folders.
TEST_F(UnclaimedAppDataTest, TheScannerOffersThemOnALinuxHome) {
  for (const char* folder : {".config/gone", ".config/runs", ".local/share/keyrings", ".local/share/flatpak"}) {
    makeFile(home / folder / "file", 8192);
  }
  ageTree(home, 60);
  CategoryRule rule;
  rule.id = "removedAppData";
  rule.strategy = ScanStrategy::unclaimedAppData;
  Scanner scanner{home, {"runs"}, true, nullptr};
  // The lookup handed to the layout answers nothing for any name, so the places come from home
  // alone and not from the machine running the test.
  scanner.layout = HomeLayout::linuxDesktop(home, [](const char*) { return std::optional<std::string>(); });
  // While appDataClaims is unset, no folder can be called unclaimed, so nothing is offered rather
  // than everything.
  EXPECT_TRUE(scanner.scan(rule).empty()) << "nothing is known of what is installed";

  // From here on installed software claims nothing. "runs" is still kept because it is among the
  // running programs given to the scanner, and keyrings and flatpak stay out although they are old
  // and unclaimed.
  scanner.appDataClaims = [] { return claiming({}); };
  std::set<std::string> found;
  for (const CleanupItem& item : scanner.scan(rule)) found.insert(relativePath(item.url, home));
  EXPECT_EQ(found, std::set<std::string>{".config/gone"});
}

}  // namespace
}  // namespace tidemark
