// SPDX-License-Identifier: GPL-3.0-or-later
// The cleaning road against random homes and random task lists: nothing the
// safety rules refuse may change, every task ends as exactly one record, and
// putting the trashed items back restores every one of them byte for byte.
//
// Every run works in a fresh temporary folder holding the home and, beside
// it, a sentinel folder that stands for "outside the home"; every task path
// and every link target is built from that folder and checked to stay in it.
//
// More runs by hand (first seed and number of cleanups):
//   TIDEMARK_CLEANING_ROAD_SEED=1 TIDEMARK_CLEANING_ROAD_RUNS=100000 clean_tests --gtest_filter='CleaningRoadRandom.*'
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "clean/cleaner.h"
#include "clean/cleanup_journal.h"
#include "clean/history.h"
#include "faithful_finder.h"
#include "platform/apps/bundle_info.h"
#include "random_road.h"
#include "support/mounted_tmpfs.h"
#include "support/reference_rules.h"
#include "support/temp_home.h"
#include "support/unlink_hook.h"
#include "tree_prints.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;
namespace ref = reference;
using test::Prints;
using test::printsOf;
using test::RandomRoad;
using test::Tampering;

bool isAtOrBelow(const std::string& path, const std::string& top) {
  return path == top || ref::startsWith(path, top + "/");
}

// The entries at and below `top`, renamed as if `top` were `place`.
Prints subtree(const Prints& prints, const std::string& top, const std::string& place) {
  Prints result;
  for (const auto& [path, print] : prints) {
    if (isAtOrBelow(path, top)) result[place + path.substr(top.size())] = print;
  }
  return result;
}

bool isLink(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Where the item really is: its folder with links resolved, then its name.
std::string physical(const std::string& path) {
  char folder[PATH_MAX];
  if (::realpath(ref::parentOf(path).c_str(), folder) == nullptr) return {};
  const std::string parent = folder;
  return (parent == "/" ? "" : parent) + "/" + ref::lastPiece(path);
}

// What the written rules say of a task at `path` (links judged there too).
bool rulesAllow(const CleanupTask& task, const std::string& path, const std::string& home,
                const std::optional<std::string>& bundleID) {
  if (path.empty() || isLink(path)) return false;
  bool place = false;
  switch (task.scope.kind) {
    case CleanupScope::Kind::standard: place = ref::standardPlace(path, home); break;
    case CleanupScope::Kind::appLeftover: place = ref::leftoverPlace(path, task.scope.bundleID, home); break;
    case CleanupScope::Kind::application: place = ref::appPlace(path, bundleID, home, kOwnID); break;
  }
  if (task.action == CleanupAction::deletePermanently) place = place && ref::isInside(path, home + "/.Trash");
  return place;
}

std::string describe(const CleanupTask& task) {
  std::string scope = task.scope.kind == CleanupScope::Kind::standard      ? "standard"
                      : task.scope.kind == CleanupScope::Kind::application ? "application"
                                                                           : "appLeftover(" + task.scope.bundleID + ")";
  return std::string(task.action == CleanupAction::moveToTrash ? "trash " : "delete ") + scope + " " +
         task.item.url.string();
}

std::string storyOf(const RandomRoad& road, const CleanupReport& report);
void followUpAfterTampering(RandomRoad& road, const CleanupReport& report);
std::vector<std::string> foldersBelow(const std::set<std::string>& copies);
void killedMidway(RandomRoad& road);
std::int64_t followUpKilledMidway(RandomRoad& road, const CleanupReport& report);

// One cleanup and one restore on a fresh random home; failures name the task.
void runOne(std::uint64_t seed) {
  SCOPED_TRACE("seed " + std::to_string(seed));
  RandomRoad road(seed);
  road.drawTasks();
  for (const auto& task : road.tasks) ASSERT_TRUE(road.staysInside(task.item.url.string())) << describe(task);

  const std::size_t count = road.tasks.size();
  std::vector<std::string> places(count), realPlaces(count);
  std::vector<bool> lexicallyAllowed(count), reallyAllowed(count);
  for (std::size_t i = 0; i < count; ++i) {
    const CleanupTask& task = road.tasks[i];
    places[i] = ref::normalized(task.item.url.string());
    realPlaces[i] = physical(places[i]);
    const auto id = bundleIdentifier(task.item.url);
    lexicallyAllowed[i] = rulesAllow(task, places[i], road.home, id);
    reallyAllowed[i] = rulesAllow(task, realPlaces[i], road.home, id);
  }
  if (road.coin(10)) {
    killedMidway(road);
    return;
  }
  const std::set<std::size_t> changed = road.coin(30) ? road.changeSinceScan() : std::set<std::size_t>{};
  const Prints before = printsOf(road.root);

  const Cleaner cleaner = road.cleaner();
  const CleanupReport report = cleaner.clean(road.tasks);
  const Prints after = printsOf(road.root);
  SCOPED_TRACE(storyOf(road, report));

  // Every task became exactly one record: the sizes 1 << i name the tasks.
  std::vector<int> outcome(count, 0);  // 1 trashed, 2 deleted
  std::map<std::string, int> expectedFailures;
  for (const auto& entry : report.trashed) {
    ASSERT_TRUE(entry.size > 0 && (entry.size & (entry.size - 1)) == 0) << entry.size;
    const auto i = static_cast<std::size_t>(__builtin_ctzll(static_cast<unsigned long long>(entry.size)));
    ASSERT_TRUE(i < count && outcome[i] == 0) << entry.originalPath;
    EXPECT_EQ(entry.originalPath, road.tasks[i].item.url.string());
    outcome[i] = 1;
  }
  ASSERT_GE(report.deletedBytes, 0);
  for (std::size_t i = 0; i < count; ++i) {
    if ((report.deletedBytes >> i) & 1) {
      ASSERT_EQ(outcome[i], 0) << describe(road.tasks[i]);
      outcome[i] = 2;
    }
    if (outcome[i] == 0) ++expectedFailures[road.tasks[i].item.url.string()];
  }
  ASSERT_EQ(report.deletedBytes >> count, 0);
  std::map<std::string, int> failures;
  for (const auto& failure : report.failures) ++failures[failure.path];
  EXPECT_EQ(failures, expectedFailures);

  // Nothing but the very item found was acted on.
  for (const std::size_t i : changed) EXPECT_EQ(outcome[i], 0) << "changed since the scan: " << describe(road.tasks[i]);

  // Only what the rules allow was acted on, where it really lies too.
  std::vector<std::string> actedOn;
  for (std::size_t i = 0; i < count; ++i) {
    if (outcome[i] == 0) continue;
    EXPECT_TRUE(lexicallyAllowed[i]) << describe(road.tasks[i]);
    EXPECT_TRUE(reallyAllowed[i]) << describe(road.tasks[i]) << " really at " << realPlaces[i];
    actedOn.push_back(realPlaces[i]);
  }
  const auto belowActed = [&](const std::string& path) {
    return std::any_of(actedOn.begin(), actedOn.end(), [&](const std::string& top) { return isAtOrBelow(path, top); });
  };
  const std::string trash = road.home + "/.Trash";
  for (const auto& [path, print] : before) {
    if (belowActed(path)) continue;
    const auto now = after.find(path);
    EXPECT_TRUE(now != after.end() && now->second == print) << "changed: " << path;
  }
  for (const auto& [path, print] : after) {
    if (before.count(path) == 0) {
      EXPECT_TRUE(isAtOrBelow(path, trash)) << "appeared: " << path;
    }
  }

  // Each trashed item lies in the Trash exactly as it was.
  std::size_t restorable = 0;
  std::vector<std::string> stayAway;  // deleted, or trashed without a known place
  for (std::size_t i = 0; i < count; ++i) {
    if (outcome[i] == 2) stayAway.push_back(realPlaces[i]);
  }
  for (const auto& entry : report.trashed) {
    const std::size_t i = static_cast<std::size_t>(__builtin_ctzll(static_cast<unsigned long long>(entry.size)));
    if (!entry.trashedPath) {
      stayAway.push_back(realPlaces[i]);
      continue;
    }
    ++restorable;
    const std::string trashed = ref::normalized(*entry.trashedPath);
    EXPECT_TRUE(ref::isInside(trashed, trash)) << *entry.trashedPath;
    Prints expected = subtree(before, realPlaces[i], realPlaces[i]);
    // Items below it that other tasks took away went their own way.
    std::erase_if(expected, [&](const auto& item) {
      return std::any_of(actedOn.begin(), actedOn.end(), [&](const std::string& top) {
        return top != realPlaces[i] && isAtOrBelow(top, realPlaces[i]) && isAtOrBelow(item.first, top);
      });
    });
    EXPECT_EQ(subtree(after, trashed, realPlaces[i]), expected)
        << describe(road.tasks[i]) << " trashed as " << *entry.trashedPath;
  }

  if (road.coin(60)) {
    followUpAfterTampering(road, report);
    return;
  }

  // A follow-up killed first may have put some back, or deleted some for good.
  const std::int64_t alreadyBack = restorable > 0 && road.coin(25) ? followUpKilledMidway(road, report) : 0;
  if (alreadyBack < 0) return;
  // Putting everything back restores the home byte for byte.
  EXPECT_EQ(cleaner.restore(report.trashed).restoredCount + alreadyBack, static_cast<std::int64_t>(restorable));
  const Prints restored = printsOf(road.root);
  // Lambdas here capture structured bindings by name: clang before 16 cannot capture them otherwise.
  for (const auto& [path, print] : before) {
    if (std::any_of(stayAway.begin(), stayAway.end(),
                    [&, &path = path](const auto& top) { return isAtOrBelow(path, top); }))
      continue;
    const auto now = restored.find(path);
    EXPECT_TRUE(now != restored.end() && now->second == print) << "not restored: " << path;
  }
  for (const auto& [path, print] : restored) {
    if (before.count(path) == 0) {
      EXPECT_TRUE(isAtOrBelow(path, trash)) << "left behind: " << path;
    }
  }
}

// The follow-ups after tampering: they act only on copies that are still
// what the cleanup moved into a real Trash, put back only into the home
// through real folders, and change nothing else at all.
void followUpAfterTampering(RandomRoad& road, const CleanupReport& report) {
  const Tampering tampering = road.tamper(report.trashed);
  const std::vector<CleanupLogEntry>& entries = tampering.entries;
  SCOPED_TRACE("after tampering");
  std::set<std::string> ourCopies;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (tampering.ours[i]) ourCopies.insert(ref::normalized(*entries[i].trashedPath));
  }
  const bool removing = road.coin(50);
  // A removal may meet a file system mounted in a copy, and lose a part of
  // one that is taken out of the Trash while it runs.
  const std::vector<std::string> parts = foldersBelow(ourCopies);
  std::optional<test::MountedTmpfs> mount;
  std::string mountPoint, takenFrom;
  if (removing && !parts.empty() && road.coin(20)) {
    mountPoint = parts.front();
    mount.emplace(mountPoint);
    if (mount->mounted()) test::writeText(mountPoint + "/data", "on another file system");
  }
  for (const auto& part : parts) {
    const bool apart = mountPoint.empty() || (!isAtOrBelow(mountPoint, part) && !isAtOrBelow(part, mountPoint));
    if (apart && road.coin(20)) {
      takenFrom = part;
    }
  }
  const std::string takenTo = road.outside + "/taken-part";
  const Prints before = printsOf(road.root);
  const auto touched = [&](const std::string& copy) {
    return (!mountPoint.empty() && isAtOrBelow(mountPoint, copy)) ||
           (!takenFrom.empty() && isAtOrBelow(takenFrom, copy));
  };
  const auto belowOurCopy = [&](const std::string& path) {
    return std::any_of(ourCopies.begin(), ourCopies.end(),
                       [&](const std::string& copy) { return isAtOrBelow(path, copy); });
  };

  // The reminder lists each of our copies that belongs to this user, once.
  std::vector<std::string> expectedListed, listed;
  std::set<std::string> seen;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string copy = entries[i].trashedPath ? ref::normalized(*entries[i].trashedPath) : "";
    if (tampering.ours[i] && seen.insert(copy).second && before.at(copy).owner == ::getuid()) {
      expectedListed.push_back(entries[i].originalPath);
    }
  }
  CleanupReport tampered = report;
  tampered.trashed = entries;
  for (const auto& entry : findItemsStillInTrash({tampered}, road.home)) listed.push_back(entry.originalPath);
  EXPECT_EQ(listed, expectedListed);

  Cleaner cleaner = road.cleaner();
  std::vector<std::string> arrived;  // originals a copy was put back into
  if (removing) {
    // Taken out after a random number of unlinks (0: at the removal's first
    // check), with what it still holds then, unless it is gone by then.
    int takenAt = 0;
    while (road.coin(70)) ++takenAt;
    int unlinks = 0;
    bool taken = takenFrom.empty();
    std::optional<Prints> takenPrints;
    const auto takeOut = [&] {
      if (taken) return;
      taken = true;
      if (!test::isRealFolder(takenFrom)) return;
      takenPrints = subtree(printsOf(takenFrom), takenFrom, takenFrom);
      fs::rename(takenFrom, takenTo);
    };
    cleaner.keepRemoving = [&] {
      if (takenAt == 0) takeOut();
      return true;
    };
    const TrashRemoval removal = [&] {
      const test::AfterEachUnlink takeOutMidway([&] {
        if (++unlinks == takenAt) takeOut();
      });
      return cleaner.removeFromTrash(entries);
    }();
    const std::int64_t freed = removal.freedBytes;
    EXPECT_EQ(removal.removed.size() + removal.failures.size(), entries.size());
    const Prints after = printsOf(road.root);
    std::int64_t expectedFreed = 0;
    std::set<std::string> credited;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (!tampering.ours[i]) continue;
      const std::string copy = ref::normalized(*entries[i].trashedPath);
      if (touched(copy)) continue;
      EXPECT_EQ(after.count(copy), 0u) << "not deleted: " << copy;
      if (credited.insert(copy).second) expectedFreed += entries[i].size;
    }
    if (mountPoint.empty() && takenFrom.empty()) {
      EXPECT_EQ(freed, expectedFreed);
    }
    if (mount && mount->mounted()) {
      EXPECT_EQ(test::readText(mountPoint + "/data"), "on another file system");
    }
    if (takenPrints) {
      EXPECT_EQ(subtree(after, takenTo, takenFrom), *takenPrints) << "taken out: " << takenFrom << " after " << takenAt;
    }
    for (const auto& [path, print] : after) {
      if (!isAtOrBelow(path, takenTo)) {
        EXPECT_EQ(before.count(path), 1u) << "appeared: " << path;
      }
    }
  } else {
    const RestoreOutcome outcome = cleaner.restore(entries);
    const std::int64_t restored = outcome.restoredCount;
    EXPECT_EQ(static_cast<std::size_t>(restored) + outcome.failures.size(), entries.size());
    const Prints after = printsOf(road.root);
    // Where each copy that left the Trash went: to the place of an entry
    // naming it, inside the home, where nothing was.
    std::map<std::string, std::string> wentTo;
    for (const std::string& copy : ourCopies) {
      if (after.count(copy) == 1) {
        EXPECT_EQ(subtree(after, copy, copy), subtree(before, copy, copy)) << "changed in the Trash: " << copy;
        continue;
      }
      for (const auto& entry : entries) {
        const std::string original = ref::normalized(entry.originalPath);
        if (wentTo.count(copy) == 0 && entry.trashedPath && ref::normalized(*entry.trashedPath) == copy &&
            ref::isInside(original, road.home) && before.count(original) == 0 && after.count(original) == 1) {
          wentTo[copy] = original;
          arrived.push_back(original);
        }
      }
      EXPECT_EQ(wentTo.count(copy), 1u) << "lost: " << copy;
    }
    // Each arrived as it lay in the Trash; what came back into it since went its own way.
    for (const auto& [copy, original] : wentTo) {
      Prints got = after;
      std::erase_if(got, [&, &original = original](const auto& item) {
        return std::any_of(arrived.begin(), arrived.end(), [&](const std::string& other) {
          return other != original && ref::isInside(other, original) && isAtOrBelow(item.first, other);
        });
      });
      EXPECT_EQ(subtree(got, original, copy), subtree(before, copy, copy)) << copy << " put back as " << original;
    }
    EXPECT_EQ(restored, static_cast<std::int64_t>(arrived.size()));
    for (const std::string& original : arrived) {
      for (std::string folder = ref::parentOf(original); folder != road.home; folder = ref::parentOf(folder)) {
        EXPECT_EQ(after.at(folder).type, 'd') << "put back through " << folder;
      }
    }
    for (const auto& [path, print] : after) {
      if (before.count(path) == 1) continue;
      const bool putBack =
          std::any_of(arrived.begin(), arrived.end(), [&, &path = path, &print = print](const std::string& original) {
            return isAtOrBelow(path, original) || (print.type == 'd' && ref::isInside(original, path));
          });
      EXPECT_TRUE(putBack) << "appeared: " << path;
    }
  }
  // Nothing but our copies (and what came back with them) changed.
  const Prints after = printsOf(road.root);
  for (const auto& [path, print] : before) {
    if (belowOurCopy(path) || (!takenFrom.empty() && isAtOrBelow(path, takenFrom))) continue;
    const auto now = after.find(path);
    EXPECT_TRUE(now != after.end() && now->second == print) << "changed: " << path;
  }
}

// The real folders strictly below the copies, as they are now.
std::vector<std::string> foldersBelow(const std::set<std::string>& copies) {
  std::vector<std::string> folders;
  for (const std::string& copy : copies) {
    if (!test::isRealFolder(copy)) continue;
    for (auto it = fs::recursive_directory_iterator(copy); it != fs::recursive_directory_iterator(); ++it) {
      if (it->is_directory() && !it->is_symlink()) folders.push_back(it->path().string());
    }
  }
  return folders;
}

std::set<std::string> trashNames(const std::string& trash) {
  std::set<std::string> names;
  if (!test::isRealFolder(trash)) return names;
  for (const auto& entry : fs::directory_iterator(trash)) names.insert(entry.path().filename().string());
  return names;
}

// A cleanup killed after a random number of items: the next start records
// every item it moved into the Trash, and they all go back.
void killedMidway(RandomRoad& road) {
  SCOPED_TRACE("killed midway");
  road.useFinderStandIn = false;  // a script still running after the kill would move items late
  Cleaner cleaner = road.cleaner();
  const std::string trash = road.home + "/.Trash";
  const std::set<std::string> before = trashNames(trash);
  std::size_t killAt = 0;
  while (killAt < road.tasks.size() && road.coin(70)) ++killAt;
  const pid_t child = ::fork();
  if (child == 0) {
    std::error_code error;
    cleaner.journal = CleanupJournal::start(cleaner.historyFile, std::chrono::system_clock::now(), error);
    cleaner.progress = [killAt](std::size_t done, std::size_t) {
      if (done >= killAt) ::kill(::getpid(), SIGKILL);
    };
    cleaner.clean(road.tasks);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));

  const auto recovered = recoverAbandonedCleanups(cleaner.historyFile, road.home);
  std::set<std::string> moved, recorded;
  for (const auto& name : trashNames(trash)) {
    if (before.count(name) == 0) moved.insert(trash + "/" + name);
  }
  std::vector<CleanupLogEntry> entries;
  for (const auto& report : recovered) {
    for (const auto& entry : report.trashed) {
      if (entry.trashedPath) recorded.insert(ref::normalized(*entry.trashedPath));
      entries.push_back(entry);
    }
  }
  EXPECT_EQ(recorded, moved);
  EXPECT_EQ(cleaner.restore(entries).restoredCount, static_cast<std::int64_t>(moved.size()));
  for (const auto& name : trashNames(trash)) EXPECT_EQ(before.count(name), 1u) << "left in the Trash: " << name;
}

// The paths at and below `top`, as `place`.
std::set<std::string> pathsBelow(const Prints& prints, const std::string& top) {
  std::set<std::string> paths;
  for (const auto& [path, print] : subtree(prints, top, top)) paths.insert(path);
  return paths;
}

// A removal from the Trash or a restore of the recorded cleanup, killed at a
// random step (between two entries, or at a check inside a removal): the
// next start marks every entry it left partly deleted, and what is left of
// those comes back said to be incomplete, with at most the one it was cut
// off in besides (it may have been killed right before its first unlink).
// Returns how many items the killed restore put back, or -1 after a removal.
std::int64_t followUpKilledMidway(RandomRoad& road, const CleanupReport& report) {
  const bool removing = road.coin(50);
  SCOPED_TRACE(removing ? "removal killed midway" : "restore killed midway");
  Cleaner cleaner = road.cleaner();
  EXPECT_TRUE(appendToHistory(report, cleaner.historyFile));
  std::size_t step = 0;
  while (step <= report.trashed.size() && road.coin(70)) ++step;
  const bool insideRemoval = removing && road.coin(50);
  const Prints before = printsOf(road.home + "/.Trash");
  const pid_t child = ::fork();
  if (child == 0) {
    if (insideRemoval) {
      cleaner.keepRemoving = [step, checks = std::size_t{0}]() mutable {
        if (checks++ == step) ::kill(::getpid(), SIGKILL);
        return true;
      };
    } else {
      cleaner.progress = [step](std::size_t done, std::size_t) {
        if (done >= step) ::kill(::getpid(), SIGKILL);
      };
    }
    if (removing)
      cleaner.removeFromTrash(report.trashed);
    else
      cleaner.restore(report.trashed);
    ::_exit(0);
  }
  ::waitpid(child, nullptr, 0);  // or ended before the step came

  recoverAbandonedCleanups(cleaner.historyFile, road.home);
  for (const auto& file : fs::directory_iterator(cleaner.historyFile.parent_path())) {
    EXPECT_NE(file.path().extension(), ".journal") << "left: " << file.path();
  }
  const Prints after = printsOf(road.home + "/.Trash");
  std::int64_t gone = 0;
  std::set<std::string> lostPart, marked;
  const std::vector<CleanupReport> history = loadHistory(cleaner.historyFile);
  for (std::size_t i = 0; i < report.trashed.size(); ++i) {
    if (!report.trashed[i].trashedPath) continue;
    const std::string copy = ref::normalized(*report.trashed[i].trashedPath);
    // As a restore names it: its standardized place.
    const std::string original = ref::normalized(report.trashed[i].originalPath);
    if (after.count(copy) == 0)
      ++gone;
    else if (pathsBelow(after, copy) != pathsBelow(before, copy))
      lostPart.insert(original);
    if (history.back().trashed[i].partlyDeleted) marked.insert(original);
  }
  if (!removing) {
    EXPECT_TRUE(lostPart.empty() && marked.empty());
    return gone;
  }
  const RestoreOutcome back = cleaner.restore(history.back().trashed);
  EXPECT_EQ(back.restoredCount + gone,
            static_cast<std::int64_t>(std::count_if(report.trashed.begin(), report.trashed.end(),
                                                    [](const CleanupLogEntry& entry) { return entry.trashedPath; })));
  const std::set<std::string> incomplete(back.incomplete.begin(), back.incomplete.end());
  EXPECT_EQ(incomplete, marked);
  for (const std::string& original : lostPart) EXPECT_EQ(marked.count(original), 1u) << "not marked: " << original;
  EXPECT_LE(marked.size(), lostPart.size() + 1);
  return -1;
}

// The story of a failed run: its tasks and what the cleaner reported.
std::string storyOf(const RandomRoad& road, const CleanupReport& report) {
  std::string story = "tasks:\n";
  for (const auto& task : road.tasks) story += "  " + describe(task) + "\n";
  for (const auto& entry : report.trashed) {
    story += "  trashed " + entry.originalPath + " -> " + entry.trashedPath.value_or("(unknown)") + "\n";
  }
  for (const auto& failure : report.failures) story += "  failed " + failure.path + ": " + failure.reason + "\n";
  return story + "  deleted bytes " + std::to_string(report.deletedBytes) + "\n";
}

std::uint64_t fromEnvironment(const char* name, std::uint64_t fallback) {
  const char* text = std::getenv(name);
  return text ? std::strtoull(text, nullptr, 10) : fallback;
}

TEST(CleaningRoadRandom, NothingRefusedChangesAndEverythingTrashedComesBack) {
  const std::uint64_t first = fromEnvironment("TIDEMARK_CLEANING_ROAD_SEED", 1);
  const std::uint64_t runs = fromEnvironment("TIDEMARK_CLEANING_ROAD_RUNS", 40);
  for (std::uint64_t seed = first; seed < first + runs; ++seed) {
    runOne(seed);
    if (HasFailure()) break;  // one seed's story is enough to read
  }
}

}  // namespace
}  // namespace tidemark
