// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/fs/remove_item.h"
#include "scan/allocated_size.h"
#include "scan/files_by_extension.h"
#include "scan/large_files.h"
#include "scan/scanner.h"
#include "scan/tree_walk.h"
#include "scan/work_pool.h"
#include "support/deep_tree.h"
#include "support/fake_app_registry.h"
#include "support/temp_home.h"
#include "support/unprivileged.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;
using test::makeDeepChain;
using test::makeFile;
using test::makeLink;
using test::openDescriptors;
using test::TempDir;

// Holds scans shared by several threads to the results of a single thread: the same items, sizes
// and order. Random homes are built from a seed, handed to an unprivileged user where needed and
// scanned by every strategy with one, two and four threads. Further tests check that a stop
// reaches all threads, that the walks share one budget of open descriptors and that the pool
// finishes every task before its run ends. Visitors run on several threads at once, so whatever
// they count is atomic.
constexpr unsigned kManyThreads = 4;  // more than this machine's cores, so folders change hands often

// A home of nested, wide and deep folders with links, packages, hidden and
// unreadable folders, and many files of equal size, so order matters.
class RandomHome {
 public:
  // The seed drives every choice, so a failing home can be built again by the same program from
  // the seed printed with the failure.
  RandomHome(fs::path home, unsigned seed) : home_(std::move(home)), random_(seed) {
    tree(home_ / "Library/Caches", 3);
    tree(home_ / "Library/Logs", 2);
    tree(home_ / "Downloads", 4);
    tree(home_ / "Documents", 5);
    for (int i = 0, n = pick(1, 4); i < n; ++i) {
      tree(home_ / "Library/Application Support/MobileSync/Backup" / ("backup" + std::to_string(i)), 2);
    }
    // The script folder proves that an app existed, and the cache tree then belongs to it, so the
    // leftovers strategy has something to find and to measure in every home.
    for (int i = 0, n = pick(1, 4); i < n; ++i) {
      const std::string id = "com.vendor" + std::to_string(i) + ".gone";
      makeFile(home_ / "Library/Application Scripts" / id / "script", 4096);
      tree(home_ / "Library/Caches" / id, 2);
    }
    // About half of the homes get a chain of 60 to 120 folders, deeper than the 48 descriptors the
    // walks may keep open together.
    if (pick(0, 1) == 1) makeDeepChain(home_ / "Documents/deep", pick(60, 120));
    if (::geteuid() == 0) {
      // Handed to "nobody", who then measures: its own items, and unreadable folders stay unreadable.
      for (const auto& entry : fs::recursive_directory_iterator(home_)) {
        // lchown changes a link itself. Following it would give away the target, and some of the
        // links made here point to /usr.
        [[maybe_unused]] const int ignored = ::lchown(entry.path().c_str(), 65534, 65534);
      }
      // The iterator yields only what lies below the home, so the home itself needs its own call.
      [[maybe_unused]] const int ignored = ::lchown(home_.c_str(), 65534, 65534);
    }
    // Permissions go last, when nothing more has to be created or listed in these folders.
    for (const fs::path& folder : locked_) fs::permissions(folder, fs::perms::none);
  }
  ~RandomHome() {
    // Without its permissions back, a folder could not be listed or emptied by an ordinary owner
    // when the home is cleared away.
    for (const fs::path& folder : locked_) fs::permissions(folder, fs::perms::owner_all);
  }

 private:
  // Both ends are included: pick(0, 9) has ten outcomes.
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  // Fills one folder at random and calls itself for subfolders with one less depth, which bounds
  // the recursion.
  void tree(const fs::path& folder, int depth) {
    fs::create_directories(folder);
    // One folder in ten is wide. It holds many entries but no folder that could be handed to
    // another thread.
    if (pick(0, 9) == 0) {  // wide: only files, mostly of the same few sizes
      for (int i = 0, n = pick(100, 250); i < n; ++i)
        makeFile(folder / ("w" + std::to_string(i) + extension()), size());
      return;
    }
    for (int i = 0, n = pick(0, 10); i < n; ++i) {
      const std::string name = "e" + std::to_string(i);
      // Of eleven equally likely outcomes, four give a file, three a subfolder, and one each a
      // hidden folder, a package, a link and a locked folder. At depth 0 the subfolder outcomes
      // leave nothing.
      switch (pick(0, 10)) {
        case 0:
        case 1:
        case 2:
        case 3: makeFile(folder / (name + extension()), size()); break;
        case 4:
        case 5:
        case 6:
          if (depth > 0) tree(folder / name, depth - 1);
          break;
        case 7: makeFile(folder / ("." + name) / "inside.dmg", size()); break;
        case 8: makeFile(folder / (name + (pick(0, 1) ? ".app" : ".pkg")) / "Contents/MacOS/exe", size()); break;
        // The targets . and .. lead back up the tree, so a walk that followed links would meet the
        // same folders again.
        case 9: makeLink(folder / name, std::vector<fs::path>{"..", "/usr", "missing", "."}[pick(0, 3)]); break;
        // Only noted here. The constructor takes the permissions away once the whole home is
        // built.
        default: makeFile(folder / name / "locked.dmg", size()); locked_.push_back(folder / name);
      }
    }
  }
  // Only four sizes are possible, from 0 to 12288 bytes, so ties are frequent and an unstable
  // order would show.
  std::int64_t size() { return 4096 * pick(0, 3); }
  std::string extension() { return std::vector<std::string>{"", ".dmg", ".DMG", ".log", ".txt"}[pick(0, 4)]; }

  fs::path home_;
  std::mt19937 random_;
  std::vector<fs::path> locked_;
};

CategoryRule rule(std::string id, ScanStrategy strategy, std::vector<std::string> paths) {
  CategoryRule r;
  r.id = std::move(id);
  r.strategy = strategy;
  r.paths = std::move(paths);
  return r;
}

std::vector<CategoryRule> everyStrategy() {
  CategoryRule caches = rule("caches", ScanStrategy::directoryChildren, {"~/Library/Caches", "~/Library/Logs"});
  // The second path lies inside the first, so the files in Downloads can be reached twice and both
  // kinds of scan must treat that alike.
  CategoryRule installers = rule("installers", ScanStrategy::filesByExtension, {"~", "~/Downloads"});
  installers.extensions = {{"dmg", "app", "log"}};
  CategoryRule large = rule("large", ScanStrategy::largeFiles, {"~"});
  large.minimumSizeMB = 0;  // every file: far more than the 100 kept, with many ties
  // The order matters: expectSameOnEveryRoad takes the installers rule by its index, 1. The
  // leftovers rule has no paths because that strategy looks in places of its own.
  return {caches, installers, large,
          rule("backups", ScanStrategy::iOSBackups, {"~/Library/Application Support/MobileSync/Backup"}),
          rule("leftovers", ScanStrategy::orphanedAppData, {})};
}

// Files in the order the plain, one-thread walk meets them.
std::vector<fs::path> plainWalkOrder(const fs::path& root) {
  std::vector<fs::path> files;
  // These options must match those of the large-file search, since its result is compared with
  // this list entry by entry.
  walkTree(root, {.skipHidden = true, .skipPackageContents = true}, {}, [&](const WalkEntry& entry) {
    if (entry.isRegularFile()) files.push_back(entry.path());
    return WalkAction::proceed;
  });
  return files;
}

std::vector<fs::path> urlsOf(const std::vector<CleanupItem>& items) {
  std::vector<fs::path> urls;
  for (const auto& item : items) urls.push_back(item.url);
  return urls;
}

void expectSameOnEveryRoad(const fs::path& home) {
  // This registry is left empty, so none of the generated vendor identifiers is protected and all
  // can be leftovers.
  const auto registry = std::make_shared<test::FakeAppRegistry>();
  const Scanner alone{home, {}, true, registry, 1};
  for (const unsigned threads : {2u, kManyThreads}) {
    const Scanner shared{home, {}, true, registry, threads};
    for (const CategoryRule& r : everyStrategy()) {
      const auto expected = alone.scan(r);
      // Comparing whole vectors includes their order. The message names the rule and the thread
      // count instead of printing two long lists.
      EXPECT_TRUE(shared.scan(r) == expected) << r.id << " with " << threads << " threads";
    }
  }
  WorkPool pool(kManyThreads);
  // The folders overlap and the last one does not exist. Each size must still land at the index of
  // its folder, whichever thread finishes first.
  const std::vector<fs::path> urls = {home, home / "Library", home / "Documents", home / "Documents/e0", home / "none"};
  std::vector<std::int64_t> sequential;
  for (const fs::path& url : urls) sequential.push_back(allocatedSize(url));
  EXPECT_EQ(allocatedSizes(urls, {}, pool), sequential);
  // Guards against agreement on nothing, such as both ways measuring zero.
  EXPECT_GT(sequential.front(), 0);

  // Before sorting by size: exactly the plain walk's order.
  const auto files = largeFiles(home, 0, home, {}, &pool);
  // More than 100 files shows that the scanner's cap is not applied at this level, so the full
  // order can be compared.
  EXPECT_GT(files.size(), 100u);
  EXPECT_EQ(urlsOf(files), plainWalkOrder(home));
  CategoryRule installers = everyStrategy()[1];
  EXPECT_TRUE(filesByExtension(home, installers, home, {}, &pool) == filesByExtension(home, installers, home));
}

TEST(ParallelScan, SameItemsSizesAndOrderAsOneThread) {
  for (unsigned seed = 1; seed <= 6; ++seed) {
    TempDir dir;
    // Passing through a folder needs only its execute permission. This lets the unprivileged user
    // reach the home by its path without being able to list the folder above it.
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::others_exec);
    // Declared after the temporary folder and therefore destroyed before it, so the locked folders
    // are open again by then.
    const RandomHome home(dir / "home", seed);
    // The lambda passes on whether an expectation failed, so a mismatch inside also fails this
    // line, which adds the seed.
    EXPECT_TRUE(test::runUnprivileged([&] {
      expectSameOnEveryRoad(dir / "home");
      return !::testing::Test::HasFailure();
    })) << "seed "
        << seed;
  }
}

// A tree with plenty of folders to hand over.
void makeWideTree(const fs::path& root) {
  for (int i = 0; i < 40; ++i) {
    for (int j = 0; j < 4; ++j) makeFile(root / std::to_string(i) / std::to_string(j) / "f", 0);
  }
}

// Walks `root` shared over `pool`, counting visits; the visitor may act on each.
template <typename OnVisit>
int sharedVisits(const fs::path& root, WorkPool& pool, std::stop_token stop, OnVisit onVisit) {
  std::atomic<int> visits = 0;
  // A run with a single index puts the walk inside the pool, from where it can hand folders to the
  // other threads.
  pool.forEach(1, [&](std::size_t) {
    walkTreeShared(root, {}, stop, pool, [&] {
      return WalkShare{[&](const WalkEntry&) {
                         // The atomic increment gives each visit its own number, so exactly one
                         // call receives, say, 50, whichever thread makes it.
                         onVisit(++visits);
                         return WalkAction::proceed;
                       },
                       nullptr};
    });
  });
  return visits;
}

TEST(ParallelScan, StopReachesEveryThreadAtItsNextItem) {
  TempDir dir;
  makeWideTree(dir / "tree");
  WorkPool pool(kManyThreads);
  std::stop_source before;
  before.request_stop();
  EXPECT_EQ(sharedVisits(dir / "tree", pool, before.get_token(), [](int) {}), 0);
  // A stopped measurement still returns one entry per folder, each zero, so the indexes stay
  // valid.
  EXPECT_EQ(allocatedSizes({dir / "tree", dir / "tree/1"}, before.get_token(), pool),
            (std::vector<std::int64_t>{0, 0}));

  const int all = sharedVisits(dir / "tree", pool, {}, [](int) {});
  // 40 outer folders, 160 inner ones and 160 files make 360 visits. The root itself is not
  // visited.
  EXPECT_EQ(all, 40 + 40 * 4 * 2);
  std::stop_source during;
  // Each thread may finish the item it is on; none starts another.
  const int visits = sharedVisits(dir / "tree", pool, during.get_token(), [&](int count) {
    if (count == 50) during.request_stop();
  });
  EXPECT_GE(visits, 50);
  // At most 54: besides the visit that asks for the stop, each of the four threads may have been
  // past its check already.
  EXPECT_LE(visits, 50 + static_cast<int>(kManyThreads));
}

TEST(ParallelScan, DescriptorBudgetIsSharedByAllThreads) {
  TempDir dir;
  std::vector<fs::path> chains;
  std::int64_t expected = 0;
  // Four chains of 300 folders cannot be held open level by level within the budget, so the walks
  // have to close folders and come back to them.
  for (int i = 0; i < 4; ++i) {
    chains.push_back(dir / ("chain" + std::to_string(i)));
    expected += makeDeepChain(chains.back(), 300);
  }
  WorkPool pool(kManyThreads);
  // Counted after the pool exists, so descriptors it may hold are not charged to the walks.
  const int before = openDescriptors();
  std::atomic<int> deepest = 0;
  std::atomic<std::int64_t> total = 0;
  pool.forEach(chains.size(), [&](std::size_t i) {
    walkTreeShared(chains[i], {}, {}, pool, [&] {
      return WalkShare{[&](const WalkEntry& entry) {
                         if (entry.isRegularFile()) total += entry.allocatedBytes();
                         const int open = openDescriptors();
                         // Keeps the maximum without a lock. A failed exchange loads the current
                         // value into seen: with open at 60 and seen at 55, another thread storing
                         // 58 causes one more try against 58, while a stored 61 ends the loop.
                         for (int seen = deepest; open > seen && !deepest.compare_exchange_weak(seen, open);) {
                         }
                         return WalkAction::proceed;
                       },
                       nullptr};
    });
  });
  EXPECT_EQ(total, expected);
  // 48 for the walks together, plus, per thread, the folder it lists, one handed
  // over and the one counting descriptors; each walk alone would keep 48.
  EXPECT_LT(deepest - before, 48 + 3 * static_cast<int>(kManyThreads));
  // Every descriptor is closed again once the run is over.
  EXPECT_EQ(openDescriptors(), before);
  for (const fs::path& chain : chains) removeItem(chain);
}

TEST(WorkPool, EveryIndexAndSharedTaskIsDoneBeforeTheRunEnds) {
  for (const unsigned threads : {1u, kManyThreads}) {
    WorkPool pool(threads);
    // The first hundred counters belong to the indexes and the second hundred to the task each
    // index shares: index 7 uses 7 and 107.
    std::vector<std::atomic<int>> done(200);
    // Each index writes only its own slot, so the plain thread ids need no lock.
    std::vector<std::thread::id> doers(100);
    pool.forEach(100, [&](std::size_t i) {
      doers[i] = std::this_thread::get_id();
      ++done[i];
      WorkPool::Group group;
      // The index is copied because the task may run on another thread. The rest is held by
      // reference, which is sound because the wait below ends before this body does.
      pool.share(group, [&, i] { ++done[100 + i]; });
      // Waiting from inside a pool task must not block progress. With one thread there is nobody
      // else to do the shared task, so the caller has to do it itself.
      pool.wait(group);
      EXPECT_EQ(done[100 + i], 1);
    });
    // Exactly one, so a task that is lost and one that is done twice both fail.
    for (const auto& count : done) EXPECT_EQ(count, 1);
    if (threads == 1) {
      // A pool of one thread does its work on the calling thread.
      for (const auto& doer : doers) EXPECT_EQ(doer, std::this_thread::get_id());
    }
  }
}

}  // namespace
}  // namespace tidemark
