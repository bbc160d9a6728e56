#include "clean/cleanup_journal.h"

#include <ctime>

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

// The item announced by `moving`, found in `trash` by its inode.
std::optional<CleanupLogEntry> findMoveIn(const HeldTrash& trash, const CleanupLogEntry& moving) {
  const ItemIdentity& before = *moving.trashedIdentity;
  std::optional<CleanupLogEntry> found;
  forEachEntryAt(trash.fd(), [&](const FolderEntry& entry) {
    if (entry.inode != before.inode) return true;
    // The inode alone, the Trash being held; a birth after the move was
    // announced is a later item that reuses the number.
    const std::string name(entry.name);
    const std::optional<ItemState> now = stateAt(trash.fd(), name.c_str());
    if (!now || now->identity.inode != before.inode) return true;
    if (now->birthTime && *now->birthTime > before.changeTime) return true;
    found = CleanupLogEntry{moving.originalPath, (trash.path() / name).string(), moving.size, now->identity};
    // The info file the move wrote, when it says where the item came from.
    const std::optional<WrittenTrashInfo> info = infoFileOf(trash, name);
    if (info && info->path == recordedPathIn(trash, moving.originalPath)) {
      found->infoFile = info;
      found->trashDirectory = trash.directoryIdentity();
    }
    return false;
  });
  return found;
}

// Where the item announced by `moving` went, when the journal ended before
// saying so: still in its place, or in a trash of the home under some name.
std::optional<CleanupLogEntry> findUnconfirmedMove(const CleanupLogEntry& moving, const fs::path& home,
                                                   TrashKind kind) {
  if (!moving.trashedIdentity) return std::nullopt;
  const std::optional<ItemIdentity> there = identityAt(standardized(moving.originalPath));
  if (there && there->inode == moving.trashedIdentity->inode) return std::nullopt;
  HomeTrashes trashes(home, kind);
  for (const HeldTrash* trash : trashes.all()) {
    if (std::optional<CleanupLogEntry> found = findMoveIn(*trash, moving)) return found;
  }
  return std::nullopt;
}

struct JournalReader {
  std::optional<CleanupReport> report;
  std::optional<CleanupLogEntry> moving;

  void read(const std::string& key, const json& value) {
    if (key == kStart) {
      if (!report) report = reportFromJson(value);
      return;
    }
    if (!report) return;
    if (key == kMoving) {
      moving = logEntryFromJson(value);
    } else if (key == kTrashed) {
      if (auto entry = logEntryFromJson(value)) report->trashed.push_back(std::move(*entry));
      moving.reset();
    } else if (key == kFailure) {
      if (auto failure = failureFromJson(value)) report->failures.push_back(std::move(*failure));
      moving.reset();
    } else if (key == kDeletedBytes && value.is_number_integer()) {
      report->deletedBytes = value.get<std::int64_t>();
    }
  }
};

// What a journal's text says, its last unconfirmed move looked for in the
// Trash: found, it joins the report; not found, it is `lostMove`.
struct ReadJournal {
  std::optional<CleanupReport> report;
  std::optional<CleanupLogEntry> lostMove;
};

ReadJournal readJournal(const std::string& text, const fs::path& home, TrashKind kind) {
  JournalReader reader;
  readJournalLines(text, [&reader](const std::string& key, const json& value) { reader.read(key, value); });
  if (!reader.report || !reader.moving) return {std::move(reader.report), std::nullopt};
  if (auto entry = findUnconfirmedMove(*reader.moving, home, kind)) {
    reader.report->trashed.push_back(std::move(*entry));
    return {std::move(reader.report), std::nullopt};
  }
  return {std::move(reader.report), std::move(reader.moving)};
}

// A FreeDesktop move killed between its info file and its rename leaves the
// info file alone, which trash-list still shows; one killed while writing it
// leaves it empty or cut short, which trash-list cannot even read. Only one
// with nothing beside it goes, and only when it names the lost move's item
// and is dated since the cleanup `began`, or when it is still being what
// the move began to write: of a name the move could have claimed for the
// item, changed since the cleanup began, and holding nothing but a start of
// its text.
void forgetHalfMadeEntry(const CleanupLogEntry& lostMove, std::chrono::system_clock::time_point began,
                         const fs::path& home, TrashKind kind) {
  if (kind != TrashKind::freedesktop) return;
  const fs::path item = standardized(lostMove.originalPath);
  const std::time_t since = std::chrono::system_clock::to_time_t(began);
  HomeTrashes trashes(home, kind);
  for (const HeldTrash* trash : trashes.all()) {
    for (const TrashEntry& entry : entriesWithoutItem(*trash)) {
      const bool named = entry.originalPath == item && entry.deletedAt && *entry.deletedAt >= since;
      if (named || isTornInfoFile(*trash, entry.name, item, since)) trash->forgetEntry(entry.name);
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
    auto [report, lostMove] = readJournal(text, home, kind);
    // A journal that never got its start line, or a cleanup killed before
    // its first item, has nothing to record.
    if (report && !isEmpty(*report) && !isRecorded(*report, historyFile)) {
      if (appendToHistory(*report, historyFile).error) return false;
      recovered.push_back(*report);
    }
    if (lostMove) forgetHalfMadeEntry(*lostMove, report->date, home, kind);
    return true;
  });
  // Follow-ups act only on recorded cleanups: those are all in the history now.
  recoverAbandonedFollowUps(historyFile, home, kind);
  return recovered;
}

}  // namespace tidemark
