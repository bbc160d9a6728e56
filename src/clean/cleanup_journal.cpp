// SPDX-License-Identifier: GPL-3.0-or-later
#include "clean/cleanup_journal.h"

#include <algorithm>
#include <ctime>
#include <map>

#include <nlohmann/json.hpp>

#include "clean/follow_up_journal.h"
#include "clean/history.h"
#include "platform/fs/folder_entries.h"
#include "platform/fs/paths.h"
#include "platform/trash/freedesktop_trash.h"
#include "platform/trash/home_trashes.h"
#include "platform/trash/trash.h"

namespace tidemark {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr std::string_view kPrefix = "cleanup-";

// Line keys: the start, a move about to happen, what the report gained.
constexpr const char* kStart = "start";
constexpr const char* kMoving = "moving";
constexpr const char* kTrashed = "trashed";
constexpr const char* kFailure = "failure";
constexpr const char* kDeletedBytes = "deletedBytes";

// The item announced by `moving`, found in `trash` as the entry `name`
// with its inode, unless it was born after the announcement: a later item
// that reuses the number.
std::optional<CleanupLogEntry> moveFoundAt(const HeldTrash& trash, const std::string& name,
                                           const CleanupLogEntry& moving) {
  const ItemIdentity& before = *moving.trashedIdentity;
  // The inode alone, the Trash being held.
  const std::optional<ItemState> now = stateAt(trash.fd(), name.c_str());
  if (!now || now->identity.inode != before.inode) return std::nullopt;
  if (now->birthTime && *now->birthTime > before.changeTime) return std::nullopt;
  CleanupLogEntry found{moving.originalPath, (trash.path() / name).string(), moving.size, now->identity};
  // The info file the move wrote, when it says where the item came from.
  const std::optional<WrittenTrashInfo> info = infoFileOf(trash, name);
  if (info && info->path == recordedPathIn(trash, moving.originalPath)) {
    found.infoFile = info;
    found.trashDirectory = trash.directoryIdentity();
  }
  return found;
}

// Where the items announced by `moving` went, when the journal ended before
// saying so: still in their place (absent), or in a trash of the home under
// some name. Each trash is read once for all of them.
std::vector<std::optional<CleanupLogEntry>> findUnconfirmedMoves(const std::vector<CleanupLogEntry>& moving,
                                                                 const fs::path& home, TrashKind kind) {
  std::vector<std::optional<CleanupLogEntry>> found(moving.size());
  std::multimap<std::uint64_t, std::size_t> byInode;
  for (std::size_t i = 0; i < moving.size(); ++i) {
    if (!moving[i].trashedIdentity) continue;
    const std::optional<ItemIdentity> there = identityAt(standardized(moving[i].originalPath));
    if (!there || there->inode != moving[i].trashedIdentity->inode)
      byInode.emplace(moving[i].trashedIdentity->inode, i);
  }
  if (byInode.empty()) return found;
  HomeTrashes trashes(home, kind);
  for (const HeldTrash* trash : trashes.all()) {
    forEachEntryAt(trash->fd(), [&](const FolderEntry& entry) {
      const auto [first, last] = byInode.equal_range(entry.inode);
      for (auto it = first; it != last; ++it) {
        if (found[it->second]) continue;
        found[it->second] = moveFoundAt(*trash, std::string(entry.name), moving[it->second]);
        if (found[it->second]) break;
      }
      return true;
    });
  }
  return found;
}

struct JournalReader {
  std::optional<CleanupReport> report;
  // Moves announced and not yet confirmed, oldest first.
  std::vector<CleanupLogEntry> moving;

  void read(const std::string& key, const json& value) {
    if (key == kStart) {
      if (!report) report = reportFromJson(value);
      return;
    }
    if (!report) return;
    if (key == kMoving) {
      if (auto entry = logEntryFromJson(value)) moving.push_back(std::move(*entry));
    } else if (key == kTrashed) {
      if (auto entry = logEntryFromJson(value)) {
        confirm(entry->originalPath);
        report->trashed.push_back(std::move(*entry));
      }
    } else if (key == kFailure) {
      if (auto failure = failureFromJson(value)) {
        confirm(failure->path);
        report->failures.push_back(std::move(*failure));
      }
    } else if (key == kDeletedBytes && value.is_number_integer()) {
      report->deletedBytes = value.get<std::int64_t>();
    }
  }

  void confirm(const std::string& item) {
    const auto announced = std::find_if(moving.begin(), moving.end(),
                                        [&](const CleanupLogEntry& entry) { return entry.originalPath == item; });
    if (announced != moving.end()) moving.erase(announced);
  }
};

// What a journal's text says, its unconfirmed moves looked for in the Trash:
// found, they join the report; not found, they are `lostMoves`.
struct ReadJournal {
  std::optional<CleanupReport> report;
  std::vector<CleanupLogEntry> lostMoves;
};

bool isInReport(const CleanupReport& report, const CleanupLogEntry& entry) {
  return std::any_of(report.trashed.begin(), report.trashed.end(),
                     [&](const CleanupLogEntry& trashed) { return trashed.trashedPath == entry.trashedPath; });
}

ReadJournal readJournal(const std::string& text, const fs::path& home, TrashKind kind) {
  JournalReader reader;
  readJournalLines(text, [&reader](const std::string& key, const json& value) { reader.read(key, value); });
  ReadJournal read{std::move(reader.report), {}};
  if (!read.report) return read;
  std::vector<std::optional<CleanupLogEntry>> found = findUnconfirmedMoves(reader.moving, home, kind);
  for (std::size_t i = 0; i < found.size(); ++i) {
    if (!found[i]) {
      read.lostMoves.push_back(reader.moving[i]);
    } else if (!isInReport(*read.report, *found[i])) {
      // An item announced twice (the Finder's second try) is recorded once.
      read.report->trashed.push_back(std::move(*found[i]));
    }
  }
  return read;
}

// A FreeDesktop move killed between its info file and its rename (a batch's
// moves write their info files before any rename) leaves the info file alone, which trash-list still shows; one killed
// while writing it leaves it empty or cut short, which trash-list cannot even read. Only one with nothing beside it
// goes, and only when it names the lost move's item and is dated since the cleanup `began`, or when it is still being
// what the move began to write: of a name the move could have claimed for the item, changed since the cleanup began,
// and holding nothing but a start of its text.
void forgetHalfMadeEntries(const std::vector<CleanupLogEntry>& lostMoves, std::chrono::system_clock::time_point began,
                           const fs::path& home, TrashKind kind) {
  if (kind != TrashKind::freedesktop || lostMoves.empty()) return;
  std::vector<fs::path> items;
  for (const CleanupLogEntry& lostMove : lostMoves) items.push_back(standardized(lostMove.originalPath));
  const std::time_t since = std::chrono::system_clock::to_time_t(began);
  HomeTrashes trashes(home, kind);
  for (const HeldTrash* trash : trashes.all()) {
    for (const TrashEntry& entry : entriesWithoutItem(*trash)) {
      const bool recent = entry.deletedAt && *entry.deletedAt >= since;
      const bool ours = std::any_of(items.begin(), items.end(), [&](const fs::path& item) {
        return (entry.originalPath == item && recent) || isTornInfoFile(*trash, entry.name, item, since);
      });
      if (ours) trash->forgetEntry(entry.name);
    }
  }
}

bool isEmpty(const CleanupReport& report) {
  return report.trashed.empty() && report.failures.empty() && report.deletedBytes == 0;
}

bool isRecorded(const CleanupReport& report, const fs::path& historyFile) {
  for (const RecordedCleanup& recorded : readHistory(historyFile).all()) {
    if (recorded.report.date == report.date) return true;
  }
  return false;
}

}  // namespace

std::shared_ptr<CleanupJournal> CleanupJournal::start(const fs::path& historyFile,
                                                      std::chrono::system_clock::time_point date,
                                                      std::error_code& error) {
  std::optional<JournalFile> file = JournalFile::start(historyFile.parent_path(), kPrefix, error);
  if (!file) return nullptr;
  std::shared_ptr<CleanupJournal> journal(new CleanupJournal(std::move(*file), date));
  CleanupReport start;
  start.date = date;
  journal->file_.write(kStart, toJson(start));
  if (journal->file_.failed()) {
    error = std::make_error_code(std::errc::io_error);
    journal->finish();
    return nullptr;
  }
  return journal;
}

void CleanupJournal::aboutToMove(const fs::path& item, std::int64_t size) {
  // The place the move takes: "x/.." is not resolved through a link x.
  file_.write(kMoving, toJson(CleanupLogEntry{item.string(), std::nullopt, size, identityAt(standardized(item))}));
}

void CleanupJournal::catchUp(const CleanupReport& report) {
  for (; trashedWritten_ < report.trashed.size(); ++trashedWritten_) {
    file_.write(kTrashed, toJson(report.trashed[trashedWritten_]));
  }
  for (; failuresWritten_ < report.failures.size(); ++failuresWritten_) {
    file_.write(kFailure, toJson(report.failures[failuresWritten_]));
  }
  if (report.deletedBytes != deletedWritten_) {
    deletedWritten_ = report.deletedBytes;
    file_.write(kDeletedBytes, deletedWritten_);
  }
}

void CleanupJournal::finish() { file_.finish(); }

std::vector<CleanupReport> recoverAbandonedCleanups(const fs::path& historyFile, const fs::path& home, TrashKind kind) {
  std::vector<CleanupReport> recovered;
  settleAbandonedJournals(historyFile.parent_path(), kPrefix, [&](const std::string& text) {
    auto [report, lostMoves] = readJournal(text, home, kind);
    // A journal that never got its start line, or a cleanup killed before
    // its first item, has nothing to record.
    if (report && !isEmpty(*report) && !isRecorded(*report, historyFile)) {
      if (appendToHistory(*report, historyFile).error) return false;
      recovered.push_back(*report);
    }
    if (report) forgetHalfMadeEntries(lostMoves, report->date, home, kind);
    return true;
  });
  // Follow-ups act only on recorded cleanups: those are all in the history now.
  recoverAbandonedFollowUps(historyFile, home, kind);
  return recovered;
}

}  // namespace tidemark
