// SPDX-License-Identifier: GPL-3.0-or-later
// The safety rules judge an item the walk found, from the facts it and its
// folder already hold, exactly as they judge its path afresh.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fcntl.h>

#include <memory>

#include "platform/fs/item_status.h"
#include "rules/home_layout.h"
#include "rules/judged_path.h"
#include "rules/safety_rules.h"
#include "support/mounted_tmpfs.h"
#include "support/temp_home.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;

// Takes two routes to each verdict and demands that they agree: one through a folder held in
// advance plus the status of its child, the other from the bare path. The fixture fills a home
// with plain files, links, a group container and two mounts, folders() gathers the places to stand
// in, and expectSameJudgement() sends one child along both routes. The first test asks just for
// agreement, under the macOS and the Linux rules; the second fixes the actual answers for links.
// The lookup here finds no variable, which keeps the XDG folders at their default places.
std::optional<std::string> noVariable(const char*) { return std::nullopt; }

class JudgedPathRules : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string volumeTrash = ".Trash-" + std::to_string(::getuid());
    // The files below Volume and .cache/mnt are written before anything is mounted there. They
    // create the mount points, and where mounting is refused they remain as ordinary content to
    // judge.
    for (const std::string& file : std::vector<std::string>{
             "Library/Caches/a", "Library/Caches/dir/b", "Library/Preferences/x.plist",
             "Library/Group Containers/ABCDE12345.app/c", ".cache/pip/d", ".config/app/e", ".config/app/cache/f",
             ".local/share/Trash/files/g", "Documents/h", ".xsession-errors", "Volume/i",
             "Volume/" + volumeTrash + "/files/j", ".cache/mnt/k"}) {
      test::makeFile(home / file);
    }
    test::writeText(home / "Library/Caches/empty", "");
    // Link targets are relative to the folder of the link, so this one leads to
    // Library/Preferences, a protected place, from within an open one.
    test::makeLink(home / "Library/Caches/link", "../Preferences");
    test::makeLink(home / "Library/Caches/file-link", "a");
    test::makeLink(home / "Library/Caches/broken", "nowhere");
    test::makeLink(home / "Library/LinkedCaches", "Caches");
    test::makeLink(home / ".cache/elsewhere", outside);
    test::makeFile(outside / "l");
    // Mounted last, because a mount hides what its folder held before.
    volume = std::make_unique<test::MountedTmpfs>(home / "Volume");
    guarded = std::make_unique<test::MountedTmpfs>(home / ".cache/mnt");
    for (const auto& place : {home / "Volume", home / ".cache/mnt"}) {
      // A fresh tmpfs is empty, so it gets a file of its own; a folder that wasn't mounted over
      // still has its first files and is left alone.
      if (fs::is_empty(place)) test::makeFile(place / "m");
    }
  }

  // Every folder a walk may list: the home's own, those behind links, one outside.
  std::vector<fs::path> folders() const {
    // The iterator below doesn't descend into linked folders, so the two links that lead to
    // folders worth listing are named by hand.
    std::vector<fs::path> found = {home, outside, home / "Library/LinkedCaches", home / ".cache/elsewhere"};
    for (const auto& entry : fs::recursive_directory_iterator(home)) {
      if (entry.symlink_status().type() == fs::file_type::directory) found.push_back(entry.path());
    }
    return found;
  }

  // Each rule on the child `name` of `folder`, judged with the folder's facts
  // and afresh from its path.
  void expectSameJudgement(const fs::path& folder, const std::string& name, const SafetyRules& rules) {
    const fs::path url = folder / name;
    const JudgedFolder held(folder, home);
    // The path is absolute, so AT_FDCWD plays no part in finding it.
    const JudgedPath found(held, url, statusAt(AT_FDCWD, url.c_str()));
    SCOPED_TRACE(url.string());
    EXPECT_EQ(isSafeToRemove(found, rules), isSafeToRemove(url, home, rules));
    EXPECT_EQ(crossesMount(found, rules), crossesMount(url, home, rules));
    EXPECT_EQ(isSafeLeftover(found, "app", rules), isSafeLeftover(url, "app", home, rules));
    // The container ABCDE12345.app is asked about twice: as the team prefix plus the name "app",
    // and with its full name as the identifier.
    EXPECT_EQ(isSafeLeftover(found, "ABCDE12345.app", rules), isSafeLeftover(url, "ABCDE12345.app", home, rules));
  }

  test::TempDir dir;
  fs::path home = dir / "home";
  fs::path outside = dir / "outside";
  // Held by pointer because the mounts can be made only once SetUp has created their folders.
  // Declared after dir, they are destroyed before it, so the temporary folder outlives both.
  std::unique_ptr<test::MountedTmpfs> volume;
  std::unique_ptr<test::MountedTmpfs> guarded;
};

TEST_F(JudgedPathRules, AFoundChildIsJudgedAsItsPathIsOnBothLayouts) {
  const SafetyRules macos;
  const SafetyRules linux = HomeLayout::linuxDesktop(home, noVariable).currentSafety(home);
  if (volume->mounted()) {
    // Proves that the Linux rules saw both kinds of mount; without them the comparison would skip
    // the mount rules and still pass.
    ASSERT_FALSE(linux.userVolumes.empty());
    ASSERT_FALSE(linux.guardedMounts.empty());
  }
  std::size_t judged = 0;
  for (const fs::path& folder : folders()) {
    // A directory listing leaves out "." and "..", and "missing" has no status to read, so these
    // three are added to the real children.
    std::vector<std::string> names = {"..", ".", "missing"};
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    for (const std::string& name : names) {
      for (const SafetyRules* rules : {&macos, &linux}) expectSameJudgement(folder, name, *rules);
      ++judged;
    }
  }
  // Guards against an empty walk, which would compare nothing and succeed. A name counts once,
  // although it is judged under two rule sets.
  EXPECT_GT(judged, 60u);
}

TEST_F(JudgedPathRules, AnItemJudgedAfreshSeesALinkSwappedInAfterItsFolderWasHeld) {
  // Held while dir is still a real folder. The swap below changes a child, not Library/Caches
  // itself, so the folder's facts remain true.
  const JudgedFolder held(home / "Library/Caches", home);
  fs::rename(home / "Library/Caches/dir", home / "Library/dir");
  test::makeLink(home / "Library/Caches/dir", "../Preferences");
  const fs::path url = home / "Library/Caches/dir";
  EXPECT_FALSE(isSafeToRemove(url, home, SafetyRules{}));
  // The status is read after the swap and therefore shows a link. Reusing one taken before it
  // would judge the folder that has since moved away.
  EXPECT_FALSE(isSafeToRemove(JudgedPath(held, url, statusAt(AT_FDCWD, url.c_str())), SafetyRules{}));
  // The file itself lies in an open place; it is the linked folder on the way to it that gets it
  // refused.
  EXPECT_FALSE(isSafeToRemove(home / "Library/LinkedCaches/a", home, SafetyRules{}));
}

}  // namespace
}  // namespace tidemark
