// Cleanups into the FreeDesktop Trash, shared with other programs that
// trash, put back and empty entries of the same names in between, and disks
// formatted alike that take turns at one place in the home. The follow-ups
// must act on exactly the entries still the cleanup's, wherever their disk
// is mounted now, and leave everything else as it was.
//
// More runs by hand (first seed and number of cleanups):
//   TIDEMARK_SHARED_TRASH_SEED=1 TIDEMARK_SHARED_TRASH_RUNS=20000 clean_tests --gtest_filter='SharedTrashRandom.*'
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "clean/cleaner.h"
#include "clean/history.h"
#include "other_trash_program.h"
#include "platform/freedesktop_trash.h"
#include "platform/paths.h"
#include "support/disk_image.h"
#include "support/reference_rules.h"
#include "support/temp_home.h"
#include "tree_prints.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;
namespace other = test::other_program;
namespace ref = reference;
using test::Prints;

// Two disks made once for the whole test, formatted anew for each run that
// uses them.
struct Disks {
  test::TempDir images;
  test::DiskImage a{images / "a.img"};
  test::DiskImage b{images / "b.img"};
  bool usable() const { return a.made() && b.made(); }
};

// One cleanup's trashed entry and what the other programs did to it.
struct Tracked {
  CleanupLogEntry entry;
  bool ours = true;        // still the entry the cleanup made
  bool onVolume = false;   // in the trash of the disk at ~/Downloads
};

class SharedTrashRun {
 public:
  SharedTrashRun(std::uint64_t seed, Disks* disks) : rng_(seed), disks_(disks) {}
  ~SharedTrashRun() {
    // Before the home goes with everything in it.
    if (disks_ == nullptr) return;
    disks_->a.unmount();
    disks_->b.unmount();
  }
  SharedTrashRun(const SharedTrashRun&) = delete;
  SharedTrashRun& operator=(const SharedTrashRun&) = delete;

  void run() {
    build();
    const std::vector<CleanupTask> tasks = chooseTasks();
    if (tasks.empty()) return;
    const CleanupReport report = cleaner().clean(tasks);
    ASSERT_TRUE(report.failures.empty()) << report.failures.front().path << ": " << report.failures.front().reason;
    ASSERT_TRUE(appendToHistory(report, historyFile_));
    for (const auto& entry : report.trashed) {
      tracked_.push_back({entry, true, useDisk_ && ref::isInside(entry.originalPath, downloads_.string())});
    }
    for (Tracked& item : tracked_) tamper(item);
    if (useDisk_ && chance(35)) swapDisks();
    checkListing();
    followUp();
  }

 private:
  Cleaner cleaner() const {
    Cleaner cleaner(home_, TrashKind::freedesktop);
    cleaner.historyFile = historyFile_;
    return cleaner;
  }

  void build() {
    useDisk_ = disks_ != nullptr && chance(35);
    if (useDisk_) prepareDisks();
    for (const fs::path& folder : folders()) fs::create_directories(folder);
    for (int i = 3 + pick(10); i > 0; --i) makeItem(any(folders()) / any(names()));
    // Other programs trashed some first: the names they took shift ours.
    for (const fs::path& item : items_) {
      if (chance(20)) otherTrash(item);
    }
  }

  // Disk B holds entries another program trashed long ago under the names
  // this run uses; disk A, made alike, is the one cleaned.
  void prepareDisks() {
    ASSERT_TRUE(disks_->a.reformat() && disks_->b.reformat());
    ASSERT_TRUE(disks_->b.mount(downloads_));
    for (const std::string& name : names()) {
      if (!chance(50)) continue;
      test::writeText(downloads_ / name, "theirs on disk B");
      other::trash(downloads_ / name, volumeTrash(downloads_), name);
    }
    disks_->b.unmount();
    ASSERT_TRUE(disks_->a.mount(downloads_));
  }

  std::vector<fs::path> folders() const { return {home_ / ".cache/app", home_ / ".cache/tool", home_ / "Documents", downloads_}; }
  static const std::vector<std::string>& names() {
    static const std::vector<std::string> names{"a", "b c", "notes-app", "disk.iso", "x.tar.gz", "caf\xc3\xa9"};
    return names;
  }

  void makeItem(const fs::path& path) {
    if (fs::exists(fs::symlink_status(path))) return;
    if (chance(50)) {
      test::writeText(path, "file " + std::to_string(pick(1000)));
    } else {
      for (int i = 1 + pick(3); i > 0; --i) test::writeText(path / ("part" + std::to_string(i)), "part");
    }
    items_.push_back(path);
  }

  std::vector<CleanupTask> chooseTasks() const {
    std::vector<CleanupTask> tasks;
    std::int64_t size = 1;
    for (const fs::path& item : items_) {
      if (!fs::exists(fs::symlink_status(item)) || (rng_() % 10) >= 7) continue;
      tasks.push_back({{item, item.filename().string(), size++, std::nullopt, CleanupScope::standard(), identityAt(item)},
                       CleanupAction::moveToTrash,
                       CleanupScope::standard()});
    }
    return tasks;
  }

  // The trash directory another program uses for `item`.
  fs::path trashFor(const fs::path& item) const {
    return ref::isInside(item.string(), downloads_.string()) && useDisk_ ? volumeTrash(downloads_) : homeTrash_;
  }
  std::string recordedPath(const fs::path& item) const {
    return trashFor(item) == homeTrash_ ? item.string() : relativePath(item, downloads_);
  }
  std::string otherTrash(const fs::path& item) { return other::trash(item, trashFor(item), recordedPath(item)); }

  // What another program or the user does to a cleanup's entry.
  void tamper(Tracked& item) {
    const fs::path trashed = *item.entry.trashedPath;
    const fs::path directory = trashed.parent_path().parent_path();
    const std::string name = trashed.filename().string();
    const fs::path original = item.entry.originalPath;
    const int what = pick(100);
    if (what < 12) {
      // Taken back, perhaps added to, and trashed again: the same name, the same folder.
      other::putBack(directory, name, original);
      if (fs::is_directory(original) && chance(50)) test::writeText(original / "added", "new");
      if (chance(70)) otherTrash(original);
    } else if (what < 20) {
      // Emptied by the file manager; another item may take its name.
      other::empty(directory, name);
      if (chance(60)) {
        test::writeText(original, "another item of that name");
        otherTrash(original);
      }
    } else if (what < 27) {
      const fs::path info = directory / "info" / (name + ".trashinfo");
      if (chance(50)) {
        std::ofstream(info, std::ios::app) << "\n";
      } else {
        const std::string text = test::readText(info);
        fs::remove(info);
        test::writeText(info, text);
      }
    } else {
      return;
    }
    item.ours = false;
  }

  // Disk B takes A's place; then A may come back, there or at ~/Media.
  void swapDisks() {
    disks_->a.unmount();
    ASSERT_TRUE(disks_->b.mount(downloads_));
    swappedOut_ = true;
    if (chance(50)) return;
    disks_->b.unmount();
    volumeAt_ = chance(50) ? downloads_ : home_ / "Media";
    ASSERT_TRUE(disks_->a.mount(volumeAt_));
    swappedOut_ = false;
  }

  // Where an entry of the cleanup is now, by the disk it is on.
  CleanupLogEntry whereNow(const Tracked& item) const {
    CleanupLogEntry now = item.entry;
    if (!item.onVolume || volumeAt_ == downloads_) return now;
    now.originalPath = (volumeAt_ / relativePath(now.originalPath, downloads_)).string();
    now.trashedPath = (volumeTrash(volumeAt_) / "files" / fs::path(*now.trashedPath).filename()).string();
    return now;
  }
  bool isThere(const Tracked& item) const { return item.ours && !(item.onVolume && swappedOut_); }

  void checkListing() {
    std::set<std::string> expected, expectedAway;
    for (const Tracked& item : tracked_) {
      if (isThere(item)) expected.insert(*whereNow(item).trashedPath);
      if (item.onVolume && swappedOut_) expectedAway.insert(item.entry.originalPath);
    }
    std::set<std::string> listed, away;
    for (const CleanupInTrash& cleanup : findCleanupsStillInTrash(loadHistory(historyFile_), home_, TrashKind::freedesktop)) {
      for (const auto& entry : cleanup.entries) listed.insert(*entry.trashedPath);
      for (const auto& entry : cleanup.disconnected) away.insert(entry.originalPath);
    }
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(away, expectedAway);
  }

  // A removal or a restore of the cleanup as recorded (the follow-ups check
  // each entry again) or as listed.
  void followUp() {
    const Prints before = trashPrints();
    std::vector<CleanupLogEntry> entries;
    if (chance(50)) {
      entries = loadHistory(historyFile_).at(0).trashed;
    } else {
      entries = findItemsStillInTrash(loadHistory(historyFile_), home_, TrashKind::freedesktop);
    }
    const bool removes = chance(50);
    Prints expected = before;
    for (const Tracked& item : tracked_) {
      if (!isThere(item)) continue;
      const CleanupLogEntry now = whereNow(item);
      const fs::path trashed = *now.trashedPath;
      const Prints copy = subtree(before, trashed.string(), now.originalPath);
      for (auto it = expected.begin(); it != expected.end();) {
        const bool gone = it->first == trashed.string() || ref::isInside(it->first, trashed.string()) ||
                          it->first == infoOf(trashed).string();
        it = gone ? expected.erase(it) : std::next(it);
      }
      if (!removes) expected.insert(copy.begin(), copy.end());
    }
    if (removes) {
      cleaner().removeFromTrash(entries);
    } else {
      cleaner().restore(entries);
    }
    EXPECT_EQ(test::differences(trashPrints(), expected), "") << (removes ? "removal" : "restore");
  }

  static fs::path infoOf(const fs::path& trashed) {
    return trashed.parent_path().parent_path() / "info" / (trashed.filename().string() + ".trashinfo");
  }
  static Prints subtree(const Prints& prints, const std::string& top, const std::string& place) {
    Prints result;
    for (const auto& [path, print] : prints) {
      if (path == top || ref::isInside(path, top)) result[place + path.substr(top.size())] = print;
    }
    return result;
  }

  // Everything of the home, the mounted disks included, but the trashes'
  // size caches, which are rewritten as entries come and go.
  Prints trashPrints() const {
    Prints prints = test::printsOf(home_.string());
    std::erase_if(prints, [](const auto& entry) { return entry.first.ends_with("/directorysizes"); });
    return prints;
  }

  fs::path volumeTrash(const fs::path& top) const { return top / (".Trash-" + std::to_string(::getuid())); }

  int pick(int n) const { return static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }
  bool chance(int percent) const { return pick(100) < percent; }
  template <typename T>
  const T& any(const std::vector<T>& values) const {
    return values[static_cast<std::size_t>(pick(static_cast<int>(values.size())))];
  }

  mutable std::mt19937_64 rng_;
  Disks* disks_;
  test::TempDir dir_;
  test::TempDir state_;
  fs::path home_ = dir_ / "home";
  fs::path homeTrash_ = home_ / ".local/share/Trash";
  fs::path downloads_ = home_ / "Downloads";
  fs::path volumeAt_ = downloads_;
  fs::path historyFile_ = state_ / "history.json";
  bool useDisk_ = false;
  bool swappedOut_ = false;
  std::vector<fs::path> items_;
  std::vector<Tracked> tracked_;
};

std::uint64_t fromEnvironment(const char* name, std::uint64_t fallback) {
  const char* text = std::getenv(name);
  return text ? std::strtoull(text, nullptr, 10) : fallback;
}

TEST(SharedTrashRandom, FollowUpsActOnExactlyTheCleanupsOwnEntries) {
  std::unique_ptr<Disks> disks = std::make_unique<Disks>();
  if (!disks->usable()) disks.reset();  // the runs without a second disk still count
  const std::uint64_t first = fromEnvironment("TIDEMARK_SHARED_TRASH_SEED", 1);
  const std::uint64_t runs = fromEnvironment("TIDEMARK_SHARED_TRASH_RUNS", 60);
  for (std::uint64_t seed = first; seed < first + runs; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    SharedTrashRun(seed, disks.get()).run();
    if (::testing::Test::HasFailure()) break;
  }
}

}  // namespace
}  // namespace tidemark
