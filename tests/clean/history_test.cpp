// SPDX-License-Identifier: GPL-3.0-or-later
#include "clean/history.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <numeric>
#include <random>
#include <regex>
#include <set>
#include <thread>

#include "clean/cleaner.h"
#include "history_fixture.h"
#include "platform/fs/regular_file.h"
#include "rules/compact_log_entry.h"
#include "support/frozen_folder.h"
#include "support/temp_home.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;
using test::HistoryTest;
using test::namesIn;
using test::report;
using test::TempDir;
using namespace std::chrono_literals;

// The reports' deletedBytes, which tell test reports apart (see test::report).
std::vector<std::int64_t> deletedBytesOf(const std::vector<CleanupReport>& history) {
  std::vector<std::int64_t> result;
  for (const auto& r : history) result.push_back(r.deletedBytes);
  return result;
}

std::vector<std::int64_t> deletedBytesOf(const std::vector<RecordedCleanup>& history) {
  std::vector<std::int64_t> result;
  for (const auto& r : history) result.push_back(r.report.deletedBytes);
  return result;
}

// The ids the history gave the reports.
std::vector<std::int64_t> givenIds(const std::vector<RecordedCleanup>& history) {
  std::vector<std::int64_t> result;
  for (const auto& r : history) result.push_back(r.report.id.value_or(0));
  return result;
}

// The reports with their lists, as their items files (or the list itself) hold them.
std::vector<CleanupReport> whole(const std::vector<RecordedCleanup>& history) {
  std::vector<CleanupReport> reports;
  for (const auto& r : history) reports.push_back(wholeReport(r).value());
  return reports;
}

// Whether running out of address space ends a test child early: the address
// sanitizer reserves far more than any limit would leave, and stops rather
// than throws when an allocation fails.
constexpr bool kAddressSanitizer =
#if defined(__SANITIZE_ADDRESS__)
    true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    true;
#else
    false;
#endif
#else
    false;
#endif

// Runs `work` in a child process and says whether it ended within `limit`
// (a child stuck waiting is killed), so a test fails instead of hanging.
bool endsWithin(std::chrono::seconds limit, const std::function<void()>& work) {
  const pid_t child = ::fork();
  if (child == 0) {
    work();
    ::_exit(0);
  }
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      return false;
    }
    std::this_thread::sleep_for(10ms);
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

mode_t kindOf(const fs::path& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

TEST_F(HistoryTest, LivesInTheDataFolderNamedAfterTheBundle) {
  EXPECT_EQ(file, home / ".local/share/com.example.history/history.json");
  EXPECT_EQ(historyURL(home.path(), std::nullopt), home / ".local/share/Tidemark/history.json");
  EXPECT_EQ(historyURL(home.path()), historyURL(home.path(), ownBundleIdentifier()));
}

TEST_F(HistoryTest, FirstAppendCreatesFolderAndFileAndReadsBack) {
  EXPECT_TRUE(loadHistory(file).empty());
  CleanupReport r = report(7, {{"/a/b", "/t/b", 4096}, {"/a/c", std::nullopt, 1}});
  r.failures = {{"/a/d", "protected", CleanupFailure::Kind::protected_}, {"/a/e", "odd", std::nullopt}};
  r.restoredCount = 0;
  ASSERT_TRUE(appendToHistory(r, file));

  const std::vector<CleanupReport> loaded = loadHistory(file);
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(loaded[0].trashed, r.trashed);
  EXPECT_EQ(loaded[0].failures, r.failures);
  EXPECT_EQ(loaded[0].deletedBytes, 7);
  EXPECT_EQ(loaded[0].restoredCount, 0);
  EXPECT_LT(std::chrono::abs(loaded[0].date - r.date), 1ms);
  // No temporary file is left behind: only the history, its lock file, the
  // last id it gave and the report's items.
  EXPECT_EQ(namesIn(file.parent_path()), (std::set<std::string>{"history.json", ".history.json.lock",
                                                                ".history.last-id", "history.cleanup-1.json"}));
}

TEST_F(HistoryTest, KeepsTheNewestFifty) {
  std::vector<CleanupReport> fifty;
  for (int i = 0; i < 50; ++i) fifty.push_back(report(i));
  test::writeText(file, encodeReports(fifty));
  ASSERT_TRUE(appendToHistory(report(50), file));
  std::vector<std::int64_t> expected(50);
  std::iota(expected.begin(), expected.end(), 1);
  EXPECT_EQ(deletedBytesOf(loadHistory(file)), expected);
}

// An undecodable history is never lost: it is set aside beside the new one,
// byte for byte, and no set-aside replaces an earlier one.
TEST_F(HistoryTest, UndecodableFileIsSetAsideAndANewHistoryStarted) {
  const std::string valid = encodeReports({report(1)});
  std::string badKind = encodeReports({report(2)});
  badKind.replace(badKind.find("\"failures\":[]"), 13, R"("failures":[{"path":"/x","reason":"r","kind":"Protected"}])");
  // Each with the reports that can be read before what cannot.
  const std::pair<std::string, std::size_t> garbledCases[] = {
      {"not json", 0}, {"{}", 0}, {badKind, 0}, {valid.substr(0, valid.size() - 1), 1}, {std::string("\xFF\0[", 3), 0}};
  const std::regex setAsideName(
      R"(history\.unreadable-\d{8}-\d{6}(-1-cleanup-0-in-trash)?(-ids-to-\d+)?( \d+)?\.json)");
  std::map<fs::path, std::string> setAside;
  for (const auto& [garbled, readable] : garbledCases) {
    test::writeText(file, garbled);
    const HistoryRead read = readHistory(file);
    EXPECT_TRUE(read.unreadable) << garbled;
    EXPECT_EQ(read.reports.size(), readable) << garbled;
    const HistoryWrite write = appendToHistory(report(3), file);
    ASSERT_TRUE(write) << write.error.message();
    ASSERT_TRUE(write.setAside) << garbled;
    EXPECT_EQ(write.setAside->parent_path(), file.parent_path());
    EXPECT_TRUE(std::regex_match(write.setAside->filename().string(), setAsideName)) << *write.setAside;
    EXPECT_TRUE(setAside.emplace(*write.setAside, garbled).second) << "reused " << *write.setAside;
    EXPECT_EQ(deletedBytesOf(loadHistory(file)), std::vector<std::int64_t>{3}) << garbled;
    EXPECT_FALSE(readHistory(file).unreadable);
  }
  // The appends ran within a second or two, so names were taken on the way.
  for (const auto& [path, garbled] : setAside) EXPECT_EQ(test::readText(path), garbled) << path;
  // A readable history is appended to in place.
  const HistoryWrite next = appendToHistory(report(4), file);
  EXPECT_FALSE(next.setAside);
  EXPECT_EQ(deletedBytesOf(loadHistory(file)), (std::vector<std::int64_t>{3, 4}));
}

TEST_F(HistoryTest, NothingThereOrAnEmptyFileIsNoUnreadableHistory) {
  EXPECT_FALSE(readHistory(file).unreadable) << "missing";
  EXPECT_FALSE(readHistory(home / "a file/history.json").unreadable) << "missing folder";
  test::writeText(home / "a file", "x");
  EXPECT_FALSE(readHistory(home / "a file/history.json").unreadable) << "a file in place of the folder";
  test::writeText(file, "");
  EXPECT_FALSE(readHistory(file).unreadable) << "empty";
  const HistoryWrite write = appendToHistory(report(1), file);
  EXPECT_FALSE(write.setAside);
  EXPECT_EQ(namesIn(file.parent_path()),
            (std::set<std::string>{"history.json", ".history.json.lock", ".history.last-id"}));
}

TEST_F(HistoryTest, SetAsideNameCarriesTheUtcTimeAndTakesTheNextFreeNumber) {
  const auto when = std::chrono::sys_days{std::chrono::year{2026} / 12 / 16} + 23h + 30min + 5s;
  const fs::path folder = file.parent_path();
  test::writeText(folder / "history.unreadable-20261216-233005.json", "first");
  test::writeText(folder / "history.unreadable-20261216-233005 2.json", "second");
  test::writeText(file, "third");
  std::error_code error;
  const std::optional<fs::path> moved = setAsideHistory(file, when, error);
  ASSERT_TRUE(moved) << error.message();
  EXPECT_EQ(*moved, folder / "history.unreadable-20261216-233005 3.json");
  EXPECT_EQ(test::readText(*moved), "third");
  EXPECT_EQ(test::readText(folder / "history.unreadable-20261216-233005.json"), "first");
  EXPECT_EQ(test::readText(folder / "history.unreadable-20261216-233005 2.json"), "second");
  EXPECT_FALSE(fs::exists(file));
}

// Starting a new history over an old one that could not be moved away would lose it.
TEST_F(HistoryTest, HistoryThatCannotBeSetAsideIsKeptAndNothingIsWritten) {
  const fs::path folder = file.parent_path();
  const struct {
    const char* what;
    fs::path target;
    bool freeze;
  } cases[] = {
      {"folder frozen", file, true},
      // The history's own name and its lock fit; the dated one would not.
      {"name too long to date", folder / (std::string(230, 'h') + ".json"), false},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(appendToHistory(report(1), c.target)) << c.what;
    test::writeText(c.target, "garbled");
    const std::set<std::string> before = namesIn(folder);
    std::optional<test::FrozenFolder> frozen;
    // Where no folder can be frozen the long name still checks the road.
    if (c.freeze && !frozen.emplace(folder).frozen()) continue;
    const HistoryWrite write = appendToHistory(report(2), c.target);
    frozen.reset();
    EXPECT_FALSE(write) << c.what;
    EXPECT_FALSE(write.setAside) << c.what;
    EXPECT_EQ(test::readText(c.target), "garbled") << c.what;
    EXPECT_EQ(namesIn(folder), before) << c.what;
  }
}

TEST_F(HistoryTest, FolderThatCannotBeMadeLeavesNothingBehind) {
  test::writeText(home / ".local/share", "a file in the way");
  const HistoryWrite write = appendToHistory(report(1), file);
  EXPECT_FALSE(write);
  EXPECT_EQ(write.error, std::errc::not_a_directory) << write.error.message();
  EXPECT_EQ(test::readText(home / ".local/share"), "a file in the way");
}

TEST_F(HistoryTest, OnlyARegularFileIsReadOrReplacedAndNothingWaitsOnAFifo) {
  const fs::path elsewhere = home / "elsewhere.json";
  test::writeText(elsewhere, encodeReports({report(9)}));
  const fs::path lock = file.parent_path() / ".history.json.lock";
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"fifo", [&] { ::mkfifo(file.c_str(), 0600); }},
      {"link", [&] { fs::create_symlink(elsewhere, file); }},
      {"folder", [&] { fs::create_directory(file); }},
      {"fifo as lock", [&] { ::mkfifo(lock.c_str(), 0600); }},
  };
  for (const auto& [what, make] : cases) {
    fs::remove_all(file.parent_path());
    fs::create_directories(file.parent_path());
    make();
    const fs::path odd = fs::exists(fs::symlink_status(file)) ? file : lock;
    const mode_t kind = kindOf(odd);
    ASSERT_TRUE(endsWithin(10s,
                           [&] {
                             loadHistory(file);
                             appendToHistory(report(1), file);
                           }))
        << what << " made the history wait";
    EXPECT_TRUE(loadHistory(file).empty()) << what;
    EXPECT_FALSE(readHistory(file).unreadable) << what;
    const HistoryWrite write = appendToHistory(report(1), file);
    EXPECT_EQ(write.error, notRegularFileError()) << what << ": " << write.error.message();
    EXPECT_EQ(kindOf(odd), kind) << what << " was replaced";
  }
  EXPECT_EQ(deletedBytesOf(loadHistory(elsewhere)), std::vector<std::int64_t>{9});
}

TEST_F(HistoryTest, EachReportGetsTheNextIdAndTrimmingNeverGivesOneAgain) {
  CleanupReport carried = report(1);
  carried.id = 99;  // whatever a report carries, the history gives the id
  EXPECT_EQ(appendToHistory(carried, file).id, 1);
  EXPECT_EQ(appendToHistory(report(2), file).id, 2);
  for (int i = 3; i <= 60; ++i) ASSERT_TRUE(appendToHistory(report(i), file));
  const std::vector<CleanupReport> kept = loadHistory(file);
  ASSERT_EQ(kept.size(), historyLimit);
  EXPECT_EQ(kept.front().id, 11);
  EXPECT_EQ(kept.back().id, 60);
  EXPECT_EQ(appendToHistory(report(61), file).id, 61);
}

// A history set aside is named with what it held as far as it can be read,
// and the new one goes on from the largest id that it, or an items file
// beside it, knew: an id names one cleanup, whichever history holds it.
TEST_F(HistoryTest, AHistorySetAsideSaysWhatItHeldAndNoIdIsGivenTwice) {
  const fs::path trash = home / ".Trash";
  for (const char* name : {"a", "b", "c"}) test::makeFile(trash / name);
  ASSERT_TRUE(appendToHistory(
      report(1, {{"/o/a", (trash / "a").string(), 1}, {"/o/gone", (trash / "gone").string(), 1}}), file));
  ASSERT_TRUE(appendToHistory(report(2, {{"/o/b", (trash / "b").string(), 1}}), file));
  ASSERT_TRUE(appendToHistory(report(3), file));
  ASSERT_TRUE(appendToHistory(report(4, {{"/o/c", (trash / "c").string(), 1}}), file));
  ASSERT_TRUE(appendToHistory(report(5), file));
  // Torn inside the fifth: four cleanups can be read, and the fifth's id still.
  const std::string whole = test::readText(file);
  test::writeText(file, whole.substr(0, whole.size() - 3));
  const auto when = std::chrono::sys_days{std::chrono::year{2026} / 12 / 16} + 23h + 30min;
  std::error_code error;
  const std::optional<fs::path> setAside = setAsideHistory(file, when, error);
  ASSERT_TRUE(setAside) << error.message();
  EXPECT_EQ(setAside->filename(), "history.unreadable-20261216-233000-4-cleanups-3-in-trash-ids-to-5.json");
  EXPECT_EQ(appendToHistory(report(6), file).id, 6);

  // Nothing readable left at all: the last id given is kept beside it.
  test::writeText(file, "garbage");
  const HistoryWrite garbage = appendToHistory(report(7), file);
  ASSERT_TRUE(garbage.setAside);
  EXPECT_TRUE(garbage.setAside->filename().string().ends_with("-ids-to-6.json")) << *garbage.setAside;
  EXPECT_EQ(garbage.id, 7);
  // The first set-aside still reads where it lies, as far as it can.
  const HistoryRead kept = readHistory(*setAside);
  EXPECT_TRUE(kept.unreadable);
  EXPECT_EQ(givenIds(kept.reports), (std::vector<std::int64_t>{1, 2, 3, 4}));
}

// Older versions write no ids (and drop them when they rewrite the file): such
// reports get ids by their place, after those of the overflow, and keep them
// from the next write on.
TEST_F(HistoryTest, ReportsWithoutIdsGetThemByTheirPlaceOnce) {
  fs::create_directories(file.parent_path());
  const std::string older = encodeReports({report(1), report(2), report(3)});
  test::writeText(file, older);
  EXPECT_EQ(givenIds(readHistory(file).reports), (std::vector<std::int64_t>{1, 2, 3}));
  EXPECT_EQ(test::readText(file), older) << "reading writes nothing";
  EXPECT_EQ(appendToHistory(report(4), file).id, 4);
  const nlohmann::json stored = nlohmann::json::parse(test::readText(file));
  for (std::size_t i = 0; i < stored.size(); ++i) EXPECT_EQ(stored[i]["id"], i + 1);

  CleanupReport kept = report(7, {{"/o/a", (home / ".Trash/a").string(), 1}});
  kept.id = 7;
  test::writeText(historyOverflowURL(file), encodeReports({kept}));
  test::writeText(file, older);
  EXPECT_EQ(givenIds(readHistory(file).all()), (std::vector<std::int64_t>{7, 8, 9, 10}));
  // Ids out of order (edited by hand) are given anew, so none is given twice.
  nlohmann::json edited = nlohmann::json::parse(encodeReports({report(1), report(2), report(3)}));
  edited[0]["id"] = 12;
  edited[2]["id"] = 5;
  test::writeText(file, edited.dump());
  EXPECT_EQ(givenIds(readHistory(file).all()), (std::vector<std::int64_t>{7, 12, 13, 14}));
  // A writer stopped between the two files leaves a report in both: it counts once.
  CleanupReport twice = report(8);
  twice.id = 8;
  test::writeText(historyOverflowURL(file), encodeReports({kept, twice}));
  test::writeText(file, encodeReports({twice}));
  EXPECT_EQ(givenIds(readHistory(file).all()), (std::vector<std::int64_t>{7, 8}));
}

// Trimming forgets nothing still in the Trash: such reports move to the
// overflow file, which keeps only reports with an item still there.
TEST_F(HistoryTest, TrimmedReportsWithItemsStillInTheTrashMoveToTheOverflow) {
  const fs::path trash = home / ".Trash";
  for (const char* name : {"kept", "later gone", "kept too", "emptied"}) test::makeFile(trash / name);
  std::vector<CleanupReport> old{
      report(0, {{"/o/kept", (trash / "kept").string(), 1}}),
      report(1, {{"/o/later gone", (trash / "later gone").string(), 1}}),
      report(2, {{"/o/gone", (trash / "gone").string(), 1}}),
      report(3, {{"/o/emptied", (trash / "emptied").string(), 1}}),
      report(4, {{"/o/kept too", (trash / "kept too").string(), 1}, {"/o/none", std::nullopt, 1}}),
  };
  old[3].trashEmptied = true;
  for (int i = 5; i < 50; ++i) old.push_back(report(i));
  fs::create_directories(file.parent_path());
  test::writeText(file, encodeReports(old));
  for (int i = 50; i < 54; ++i) ASSERT_TRUE(appendToHistory(report(i), file));

  HistoryRead read = readHistory(file);
  EXPECT_EQ(read.reports.size(), historyLimit);
  EXPECT_EQ(read.reports.front().report.deletedBytes, 4);
  EXPECT_EQ(deletedBytesOf(read.overflow), (std::vector<std::int64_t>{0, 1}));
  EXPECT_EQ(givenIds(read.overflow), (std::vector<std::int64_t>{1, 2}));
  const std::vector<CleanupInTrash> found = searchTrash(read.all(), home.path()).cleanups;
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[1].id, 2);
  EXPECT_EQ(found[2].id, 1);
  EXPECT_EQ(found[2].entries.at(0).originalPath, "/o/kept");

  fs::remove(trash / "later gone");
  ASSERT_TRUE(appendToHistory(report(54), file));
  EXPECT_EQ(deletedBytesOf(readHistory(file).overflow), (std::vector<std::int64_t>{0, 4}));
}

TEST_F(HistoryTest, AReportThatCannotMoveToTheOverflowStaysInTheHistory) {
  test::makeFile(home / ".Trash/kept");
  std::vector<CleanupReport> fifty{report(0, {{"/o/kept", (home / ".Trash/kept").string(), 1}})};
  for (int i = 1; i < 50; ++i) fifty.push_back(report(i));
  fs::create_directories(historyOverflowURL(file));  // not a file of ours to replace
  test::writeText(file, encodeReports(fifty));
  ASSERT_TRUE(appendToHistory(report(50), file));
  EXPECT_EQ(loadHistory(file).size(), historyLimit + 1);
  fs::remove(historyOverflowURL(file));
  ASSERT_TRUE(appendToHistory(report(51), file));
  EXPECT_EQ(deletedBytesOf(loadHistory(file)).front(), 2);
  EXPECT_EQ(deletedBytesOf(readHistory(file).overflow), std::vector<std::int64_t>{0});
}

// No size makes a history unreadable: one far larger than the 64 MiB that
// used to be read is read whole and appended to in place.
TEST_F(HistoryTest, AHistoryOfAnySizeIsReadAndKept) {
  fs::create_directories(file.parent_path());
  std::string huge = encodeReports({report(1, {{"/o/a", (home / ".Trash/a").string(), 1}})});
  huge.resize((64u << 20) + 1, ' ');  // still valid JSON
  test::writeText(file, huge);
  test::writeText(historyOverflowURL(file), huge);
  const HistoryRead read = readHistory(file);
  EXPECT_FALSE(read.unreadable);
  EXPECT_FALSE(read.overflowUnreadable);
  ASSERT_EQ(read.reports.size(), 1u);
  const HistoryWrite write = appendToHistory(report(2), file);
  ASSERT_TRUE(write) << write.error.message();
  EXPECT_FALSE(write.setAside);
  EXPECT_EQ(deletedBytesOf(loadHistory(file)), (std::vector<std::int64_t>{1, 2}));
}

// A history (or overflow) that cannot be read whole is set aside, and
// prepareHistory does so before a cleanup moves anything.
TEST_F(HistoryTest, AnUnreadableHistoryIsSetAsideBeforeTheCleanupMovesAnything) {
  fs::create_directories(file.parent_path());
  const std::string garbled = "[{\"date\":";
  test::writeText(file, garbled);
  test::writeText(historyOverflowURL(file), garbled);
  const HistoryRead read = readHistory(file);
  EXPECT_TRUE(read.unreadable);
  EXPECT_TRUE(read.overflowUnreadable);
  const HistoryWrite prepared = prepareHistory(file);
  ASSERT_TRUE(prepared) << prepared.error.message();
  ASSERT_TRUE(prepared.setAside && prepared.overflowSetAside);
  EXPECT_EQ(test::readText(*prepared.setAside), garbled);
  EXPECT_EQ(test::readText(*prepared.overflowSetAside), garbled);
  EXPECT_FALSE(fs::exists(file));
  EXPECT_FALSE(fs::exists(historyOverflowURL(file)));

  // The append after the cleanup does the same where nothing prepared it.
  test::writeText(file, garbled);
  const HistoryWrite write = appendToHistory(report(2), file);
  ASSERT_TRUE(write) << write.error.message();
  EXPECT_TRUE(write.setAside);
  EXPECT_EQ(deletedBytesOf(loadHistory(file)), std::vector<std::int64_t>{2});
  // A readable history is left as it is; what appending would refuse, preparing refuses.
  const std::string before = test::readText(file);
  EXPECT_TRUE(prepareHistory(file));
  EXPECT_EQ(test::readText(file), before);
  fs::remove(file);
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  EXPECT_EQ(prepareHistory(file).error, notRegularFileError());
}

// A history older versions wrote, with every list inline, is read as it is;
// the next write gives each report an items file of its own, and what the
// reports hold is the same.
TEST_F(HistoryTest, AnOlderHistoryIsReadAsItIsAndItsListsMoveToItemsFiles) {
  const fs::path trash = home / ".Trash";
  std::vector<CleanupReport> older;
  for (int i = 1; i <= 3; ++i) {
    CleanupReport r = report(i, {{"/o/a" + std::to_string(i), (trash / ("a" + std::to_string(i))).string(), 10 * i,
                                  ItemIdentity{1, 100u + i, 7}},
                                 {"/o/caf\xE9", std::nullopt, 1}});
    r.failures = {{"/o/f", "protected", CleanupFailure::Kind::protected_}};
    older.push_back(r);
  }
  older[1].restoredCount = 1;
  fs::create_directories(file.parent_path());
  test::writeText(file, encodeReports(older));
  const std::vector<CleanupReport> before = loadHistory(file);
  ASSERT_EQ(before.size(), 3u);
  EXPECT_EQ(before[0].trashed, older[0].trashed);
  EXPECT_EQ(readHistory(file).reports.at(2).trashedBytes, 31);

  ASSERT_TRUE(appendToHistory(report(4), file));
  const HistoryRead read = readHistory(file);
  ASSERT_EQ(read.reports.size(), 4u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_FALSE(read.reports[i].isInline);
    EXPECT_EQ(read.reports[i].itemsFile, itemsFileOf(file, static_cast<std::int64_t>(i) + 1));
    EXPECT_TRUE(read.reports[i].report.trashed.empty()) << "the list holds no items";
  }
  std::vector<CleanupReport> after = loadHistory(file);
  ASSERT_EQ(after.size(), 4u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(after[i].trashed, before[i].trashed);
    EXPECT_EQ(after[i].failures, before[i].failures);
    EXPECT_EQ(after[i].restoredCount, before[i].restoredCount);
    EXPECT_EQ(after[i].id, before[i].id);
  }
  // An items file is a history of its one cleanup, as older versions read it.
  const std::optional<std::vector<CleanupReport>> alone = decodeReports(test::readText(itemsFileOf(file, 1)));
  ASSERT_TRUE(alone && alone->size() == 1u);
  EXPECT_EQ(alone->front().trashed, before[0].trashed);
}

// A cleanup of which nothing is left in the Trash keeps only its summary (its
// items file goes, its counts stay); one whose items may still be there, or
// cannot be looked at, keeps them.
TEST_F(HistoryTest, ACleanupGoneFromTheTrashShrinksToItsSummary) {
  const fs::path trash = home / ".Trash";
  const struct {
    const char* what;
    std::function<void(const fs::path& item)> then;
    bool shrinks;
  } cases[] = {
      {"deleted", [](const fs::path& item) { fs::remove_all(item); }, true},
      {"put back", [&](const fs::path& item) { fs::rename(item, home / "back"); }, true},
      {"replaced",
       [](const fs::path& item) {
         fs::remove_all(item);
         test::makeFile(item);
       },
       true},
      {"still there", [](const fs::path&) {}, false},
      {"another user's now", [](const fs::path& item) { ASSERT_EQ(::lchown(item.c_str(), 12345, 12345), 0); }, false},
      {"the Trash a link now",
       [&](const fs::path&) {
         fs::rename(trash, home / "elsewhere");
         test::makeLink(trash, home / "elsewhere");
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(home.path());
    fs::create_directories(home.path());
    test::makeFile(home / "Library/Caches/x/data");
    const CleanupReport r = Cleaner(home.path()).clean({test::trashTask(home / "Library/Caches/x")});
    ASSERT_EQ(r.trashed.size(), 1u);
    const HistoryWrite appended = appendToHistory(r, file);
    ASSERT_TRUE(appended);
    c.then(trash / "x");

    const TrashSearch search = searchTrash(readHistory(file).all(), home.path());
    EXPECT_EQ(search.gone.size(), c.shrinks ? 1u : 0u);
    ASSERT_TRUE(keepTrashSearch(file, search));
    const RecordedCleanup kept = readHistory(file).reports.at(0);
    EXPECT_EQ(kept.keepsItems(), !c.shrinks);
    EXPECT_EQ(fs::exists(itemsFileOf(file, *appended.id)), !c.shrinks);
    EXPECT_EQ(kept.trashedCount, 1);
    EXPECT_EQ(kept.trashedBytes, 4096);
  }
}

// An items file that cannot be read is said, and never let go or written
// over: what it holds may still be in the Trash.
TEST_F(HistoryTest, AnItemsFileThatCannotBeReadIsSaidAndKept) {
  const fs::path trash = home / ".Trash";
  test::makeFile(trash / "kept");
  const HistoryWrite first = appendToHistory(report(1, {{"/o/kept", (trash / "kept").string(), 1}}), file);
  ASSERT_TRUE(first);
  const fs::path items = itemsFileOf(file, *first.id);
  const std::string torn = test::readText(items).substr(0, 40);
  test::writeText(items, torn);

  const HistoryRead read = readHistory(file);
  EXPECT_FALSE(read.unreadable) << "the list itself is whole";
  const TrashSearch search = searchTrash(read.all(), home.path());
  EXPECT_EQ(search.unreadable, std::vector<fs::path>{items});
  EXPECT_TRUE(search.gone.empty());
  EXPECT_TRUE(loadHistory(file).empty());
  EXPECT_FALSE(markPartlyDeleted(file, *first.id, {{"/o/kept", (trash / "kept").string(), 1}}));
  // Trimmed, it moves to the overflow with the others that may be in the Trash.
  for (int i = 2; i <= 52; ++i) ASSERT_TRUE(appendToHistory(report(i), file));
  EXPECT_EQ(deletedBytesOf(readHistory(file).overflow), std::vector<std::int64_t>{1});
  EXPECT_EQ(test::readText(items), torn);
}

// However little memory is left, reading a history ends no program: the
// cleanup it follows has moved its items by then.
TEST_F(HistoryTest, RunningOutOfMemoryOnAHistoryIsAFailureNotACrash) {
  if (kAddressSanitizer) GTEST_SKIP() << "the address sanitizer cannot run within an address-space limit";
  fs::create_directories(file.parent_path());
  // Many small reports: read, they take more memory than is left.
  const std::string one = encodeReports({report(0)}).substr(1);
  std::string many = "[";
  while (many.size() < (32u << 20)) many += one.substr(0, one.size() - 1) + ",";
  many.back() = ']';
  test::writeText(file, many);
  EXPECT_TRUE(endsWithin(120s, [&] {
    long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    const rlim_t room = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (64u << 20);
    const struct rlimit limit { room, room };
    ::setrlimit(RLIMIT_AS, &limit);
    const HistoryWrite write = appendToHistory(report(1), file);
    if (!write || !write.setAside) ::_exit(1);
  }));
  EXPECT_EQ(deletedBytesOf(loadHistory(file)), std::vector<std::int64_t>{1});
}

// Partly deleted entries are marked in place, in the history or the overflow;
// only the named copies of the named report change.
TEST_F(HistoryTest, MarkingPartlyDeletedChangesOnlyTheNamedCopies) {
  const fs::path trash = home / ".Trash";
  const ItemIdentity a{1, 10, 100};
  CleanupReport first = report(1, {{"/o/a", (trash / "a").string(), 1, a},
                                   {"/o/b", (trash / "b").string(), 1, ItemIdentity{1, 11, 100}},
                                   {"/o/c", (trash / "c").string(), 1}});
  first.id = 1;
  CleanupReport second = report(2, {{"/o/a again", (trash / "a").string(), 1, a}});
  second.id = 2;
  fs::create_directories(file.parent_path());
  test::writeText(historyOverflowURL(file), encodeReports({first}));
  test::writeText(file, encodeReports({second}));
  const auto marks = [this] {
    std::vector<bool> marked;
    for (const auto& r : whole(readHistory(file).all())) {
      for (const auto& entry : r.trashed) marked.push_back(entry.partlyDeleted);
    }
    return marked;
  };

  CleanupLogEntry onAnotherMount = first.trashed[0];
  onAnotherMount.trashedIdentity->device = 2;
  CleanupLogEntry laterObject = first.trashed[1];
  laterObject.trashedIdentity->changeTime = 200;
  ASSERT_TRUE(markPartlyDeleted(file, 1, {onAnotherMount, laterObject, first.trashed[2]}));
  EXPECT_EQ(marks(), (std::vector<bool>{true, false, true, false}));
  ASSERT_TRUE(markPartlyDeleted(file, 7, {second.trashed[0]}));
  EXPECT_EQ(marks(), (std::vector<bool>{true, false, true, false}));
  ASSERT_TRUE(markPartlyDeleted(file, std::nullopt, {second.trashed[0]}));
  EXPECT_EQ(marks(), (std::vector<bool>{true, false, true, true}));
}

// An items file in the form older versions wrote is read as it is; a change
// to its entries writes it again in the compact form, which reads back and
// changes alike.
TEST_F(HistoryTest, AnItemsFileOfEitherFormIsReadAndChanged) {
  const fs::path trash = home / ".Trash";
  CleanupReport recorded = report(1, {{"/o/a", (trash / "a").string(), 1, ItemIdentity{1, 10, 100}},
                                      {"/o/b", (trash / "b").string(), 2, ItemIdentity{1, 11, 100}},
                                      {"/p/c", (trash / "c").string(), 3}});
  recorded.failures = {{"/o/d", "protected", CleanupFailure::Kind::protected_}};
  for (const bool older : {true, false}) {
    SCOPED_TRACE(older ? "older form" : "compact form");
    fs::remove_all(file.parent_path());
    ASSERT_TRUE(appendToHistory(recorded, file));
    const fs::path items = itemsFileOf(file, 1);
    recorded.id = 1;
    if (older) test::writeText(items, encodeReports({recorded}));
    EXPECT_EQ(nlohmann::json::parse(test::readText(items))[0].contains("format"), !older);
    ASSERT_EQ(loadHistory(file).at(0).trashed, recorded.trashed);

    ASSERT_TRUE(markPartlyDeleted(file, 1, {recorded.trashed[1]}));
    std::vector<CleanupLogEntry> expected = recorded.trashed;
    expected[1].partlyDeleted = true;
    EXPECT_EQ(loadHistory(file).at(0).trashed, expected);
    EXPECT_EQ(nlohmann::json::parse(test::readText(items))[0]["format"], kCompactFormat);
    ASSERT_TRUE(markPartlyDeleted(file, 1, {recorded.trashed[2]}));
    expected[2].partlyDeleted = true;
    const std::vector<CleanupReport> changed = loadHistory(file);
    EXPECT_EQ(changed.at(0).trashed, expected);
    EXPECT_EQ(changed.at(0).failures, recorded.failures);
    EXPECT_EQ(changed.at(0).deletedBytes, recorded.deletedBytes);
  }
}

TEST_F(HistoryTest, AppendsFromTwoProcessesAtOnceAreAllKept) {
  constexpr int kEach = 20;
  std::vector<pid_t> children;
  for (int writer = 0; writer < 2; ++writer) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0; i < kEach; ++i) appendToHistory(report(writer * 100 + i), file);
      ::_exit(0);
    }
    children.push_back(child);
  }
  for (pid_t child : children) ::waitpid(child, nullptr, 0);
  std::vector<std::int64_t> stored = deletedBytesOf(loadHistory(file));
  std::sort(stored.begin(), stored.end());
  std::vector<std::int64_t> expected;
  for (int writer = 0; writer < 2; ++writer) {
    for (int i = 0; i < kEach; ++i) expected.push_back(writer * 100 + i);
  }
  EXPECT_EQ(stored, expected);
}

// A writer killed at any moment leaves the old list or the new one, never a broken file.
TEST_F(HistoryTest, KilledAppendLeavesOldOrNewHistory) {
  std::vector<CleanupLogEntry> entries;
  for (int i = 0; i < 20; ++i) {
    const std::string name = "/Users/someone/Library/Caches/com.example.app" + std::to_string(i);
    entries.push_back({name, "/Users/someone/.Trash/" + std::to_string(i), 4096 * i});
  }
  std::vector<CleanupReport> current;
  for (int i = 0; i < 45; ++i) current.push_back(report(i, entries));
  ASSERT_TRUE(fs::create_directories(file.parent_path()));
  test::writeText(file, encodeReports(current));

  // How long one append takes here, so the kills land before, during and after it.
  const fs::path probe = file.parent_path() / "probe.json";
  test::writeText(probe, encodeReports(current));
  const auto start = std::chrono::steady_clock::now();
  appendToHistory(report(-1), probe);
  const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  for (const auto& name : namesIn(file.parent_path())) {
    if (name.find("probe.") != std::string::npos) fs::remove(file.parent_path() / name);
  }

  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<long> delay(0, took.count() * 5 / 4);
  int kept = 0, replaced = 0;
  for (int round = 0; round < 100; ++round) {
    const CleanupReport next = report(1000 + round, entries);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      appendToHistory(next, file);
      ::_exit(0);
    }
    ::usleep(static_cast<useconds_t>(delay(random)));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);

    ASSERT_FALSE(readHistory(file).unreadable) << "round " << round;
    const std::optional<std::vector<CleanupReport>> decoded = loadHistory(file);
    std::vector<CleanupReport> appended = current;
    appended.push_back(next);
    if (appended.size() > historyLimit) appended.erase(appended.begin());
    if (deletedBytesOf(*decoded) == deletedBytesOf(current)) {
      ++kept;
    } else {
      ASSERT_EQ(deletedBytesOf(*decoded), deletedBytesOf(appended)) << "round " << round;
      ASSERT_EQ(decoded->back().trashed, entries);
      current = std::move(appended);
      ++replaced;
    }
  }
  RecordProperty("kept", kept);
  RecordProperty("replaced", replaced);

  // The next append clears what the killed ones left; other files stay.
  test::writeText(file.parent_path() / "notes.txt", "mine");
  test::writeText(file.parent_path() / ".history.json.backup", "mine");
  ASSERT_TRUE(appendToHistory(report(-2), file));
  std::set<std::string> expected{"history.json", ".history.json.lock", ".history.last-id", "notes.txt",
                                 ".history.json.backup"};
  for (const auto& r : readHistory(file).reports) {
    if (r.itemsFile) expected.insert(r.itemsFile->filename().string());
  }
  EXPECT_EQ(namesIn(file.parent_path()), expected);
}

}  // namespace
}  // namespace tidemark
