// SPDX-License-Identifier: GPL-3.0-or-later
// Cleanups into the FreeDesktop Trash, shared with other programs that
// trash, put back and empty entries of the same names in between, and disks
// formatted alike that take turns at one place in the home. The follow-ups
// must act on exactly the entries still the cleanup's, wherever their disk
// is mounted now, and leave everything else as it was.
//
// More runs by hand (first seed and number of cleanups):
//   TIDEMARK_SHARED_TRASH_SEED=1 TIDEMARK_SHARED_TRASH_RUNS=20000 clean_tests --gtest_filter='SharedTrashRandom.*'
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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
#include "platform/fs/paths.h"
#include "platform/trash/freedesktop_trash.h"
#include "support/disk_image.h"
#include "support/reference_rules.h"
#include "support/temp_home.h"
#include "support/unlink_hook.h"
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
  bool ours = true;       // still the entry the cleanup made
  bool onVolume = false;  // in the trash of the disk at ~/Downloads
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

  std::vector<fs::path> folders() const {
    return {home_ / ".cache/app", home_ / ".cache/tool", home_ / "Documents", downloads_};
  }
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
      tasks.push_back(
          {{item, item.filename().string(), size++, std::nullopt, CleanupScope::standard(), identityAt(item)},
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
    for (const CleanupInTrash& cleanup :
         findCleanupsStillInTrash(loadHistory(historyFile_), home_, TrashKind::freedesktop)) {
      for (const auto& entry : cleanup.entries) listed.insert(*entry.trashedPath);
      for (const auto& entry : cleanup.disconnected) away.insert(entry.originalPath);
    }
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(away, expectedAway);
  }

  // A removal or a restore of the cleanup as recorded (the follow-ups check
  // each entry again) or as listed; a removal may see one of its folders
  // taken back by another program at a random unlink, and either may be
  // killed at a random step.
  void followUp() {
    std::vector<CleanupLogEntry> entries;
    if (chance(50)) {
      entries = loadHistory(historyFile_).at(0).trashed;
    } else {
      entries = findItemsStillInTrash(loadHistory(historyFile_), home_, TrashKind::freedesktop);
    }
    const bool removes = chance(50);
    if (chance(20)) {
      killedMidway(entries, removes);
      return;
    }
    const Prints before = trashPrints();
    Prints expected = before;
    for (const Tracked& item : tracked_) {
      if (!isThere(item)) continue;
      const CleanupLogEntry now = whereNow(item);
      leaveOut(expected, *now.trashedPath);
      if (!removes) {
        const Prints copy = subtree(before, *now.trashedPath, now.originalPath);
        expected.insert(copy.begin(), copy.end());
      }
    }
    std::vector<CleanupFailure> failures;
    if (!removes) {
      failures = cleaner().restore(entries).failures;
    } else if (const Tracked* rescued = folderToRescue()) {
      failures = removeWithRescue(entries, whereNow(*rescued), expected);
    } else {
      failures = cleaner().removeFromTrash(entries).failures;
    }
    std::string story = removes ? "removal" : "restore";
    for (const auto& failure : failures) story += "\n  " + failure.path + ": " + failure.reason;
    EXPECT_EQ(test::differences(trashPrints(), expected), "") << story;
  }

  // One of the folders of the cleanup still there, for a rescue midway.
  const Tracked* folderToRescue() {
    if (!chance(40)) return nullptr;
    for (const Tracked& item : tracked_) {
      if (isThere(item) && fs::is_directory(fs::symlink_status(*whereNow(item).trashedPath))) return &item;
    }
    return nullptr;
  }

  // trash-restore takes `entry` back at a random unlink of the removal: what
  // it held then comes back whole, and the removal deletes nothing more of it.
  std::vector<CleanupFailure> removeWithRescue(const std::vector<CleanupLogEntry>& entries,
                                               const CleanupLogEntry& entry, Prints& expected) {
    const fs::path trashed = *entry.trashedPath;
    int rescueAt = 1 + pick(4);
    std::optional<Prints> rescued;
    std::vector<CleanupFailure> failures;
    {
      const test::AfterEachUnlink rescue([&] {
        if (--rescueAt != 0 || !fs::exists(fs::symlink_status(trashed))) return;
        rescued = subtree(test::printsOf(trashed.string()), trashed.string(), entry.originalPath);
        other::putBack(trashed.parent_path().parent_path(), trashed.filename().string(), entry.originalPath);
      });
      failures = cleaner().removeFromTrash(entries).failures;
    }
    if (rescued) expected.insert(rescued->begin(), rescued->end());
    return failures;
  }

  // The follow-up is killed at a random step; the next start settles its
  // journal. Every entry of the cleanup is then whole in the Trash with its
  // info file, or gone with it, or partly deleted and marked so; the other
  // programs' entries are as they were, and a restore brings back all that
  // is left.
  void killedMidway(const std::vector<CleanupLogEntry>& entries, bool removes) {
    SCOPED_TRACE(removes ? "removal killed" : "restore killed");
    const Prints before = trashPrints();
    const int step = pick(8);
    const pid_t child = ::fork();
    if (child == 0) {
      Cleaner killed = cleaner();
      std::optional<test::AfterEachUnlink> hook;
      if (chance(50)) {
        hook.emplace([step, count = 0]() mutable {
          if (count++ == step) ::kill(::getpid(), SIGKILL);
        });
      } else {
        killed.progress = [step](std::size_t done, std::size_t) {
          if (done >= static_cast<std::size_t>(step)) ::kill(::getpid(), SIGKILL);
        };
      }
      if (removes)
        killed.removeFromTrash(entries);
      else
        killed.restore(entries);
      ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);  // or it ended before the step came
    recoverAbandonedCleanups(historyFile_, home_, TrashKind::freedesktop);

    const Prints after = trashPrints();
    Prints others = before;
    const std::vector<CleanupLogEntry> history = loadHistory(historyFile_).at(0).trashed;
    std::size_t left = 0;
    for (const Tracked& item : tracked_) {
      if (!isThere(item)) continue;
      const CleanupLogEntry now = whereNow(item);
      const std::string trashed = *now.trashedPath;
      leaveOut(others, trashed);
      const bool there = after.count(trashed) == 1;
      EXPECT_EQ(after.count(infoOf(trashed).string()), there ? 1u : 0u) << "info file of " << trashed;
      if (!there) continue;
      ++left;
      const bool whole = subtree(after, trashed, trashed) == subtree(before, trashed, trashed);
      const bool marked = std::any_of(history.begin(), history.end(), [&](const CleanupLogEntry& stored) {
        return stored.partlyDeleted && stored.infoFile == item.entry.infoFile;
      });
      EXPECT_TRUE(whole || marked) << "partly deleted, not marked: " << trashed;
    }
    Prints untouched = after;
    for (const Tracked& item : tracked_) {
      if (!isThere(item)) continue;
      const CleanupLogEntry now = whereNow(item);
      leaveOut(untouched, *now.trashedPath);
      for (auto it = untouched.begin(); it != untouched.end();) {
        const bool back = it->first == now.originalPath || ref::isInside(it->first, now.originalPath);
        it = back ? untouched.erase(it) : std::next(it);
      }
    }
    for (auto it = others.begin(); it != others.end();) {
      const bool mine = std::any_of(tracked_.begin(), tracked_.end(), [&](const Tracked& item) {
        const std::string original = whereNow(item).originalPath;
        return isThere(item) && (it->first == original || ref::isInside(it->first, original));
      });
      it = mine ? others.erase(it) : std::next(it);
    }
    EXPECT_EQ(test::differences(untouched, others), "");
    EXPECT_EQ(cleaner().restore(loadHistory(historyFile_).at(0).trashed).restoredCount,
              static_cast<std::int64_t>(left));
  }

  // `expected` without the trashed copy at `trashed` and its info file.
  static void leaveOut(Prints& expected, const std::string& trashed) {
    for (auto it = expected.begin(); it != expected.end();) {
      const bool gone =
          it->first == trashed || ref::isInside(it->first, trashed) || it->first == infoOf(trashed).string();
      it = gone ? expected.erase(it) : std::next(it);
    }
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
