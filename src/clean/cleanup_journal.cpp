#include "clean/cleanup_journal.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <sstream>

#include <nlohmann/json.hpp>

#include "clean/history.h"
#include "platform/freedesktop_trash.h"
#include "platform/paths.h"
#include "platform/regular_file.h"
#include "platform/home_trashes.h"
#include "platform/trash.h"
#include "platform/uuid.h"

namespace tidemark {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr std::string_view kPrefix = "cleanup-";
constexpr std::string_view kSuffix = ".journal";

// Line keys: the start, a move about to happen, what the report gained.
constexpr const char* kStart = "start";
constexpr const char* kMoving = "moving";
constexpr const char* kTrashed = "trashed";
constexpr const char* kFailure = "failure";
constexpr const char* kDeletedBytes = "deletedBytes";

std::string lineOf(const char* key, json value) {
  // Names need not be UTF-8; the entry's own form keeps what it can.
  return json{{key, std::move(value)}}.dump(-1, ' ', false, json::error_handler_t::replace) + '\n';
}

bool isJournalName(std::string_view name) {
  return name.size() > kPrefix.size() + kSuffix.size() && name.starts_with(kPrefix) && name.ends_with(kSuffix);
}

std::vector<fs::path> journalsIn(const fs::path& folder) {
  std::vector<fs::path> journals;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (isJournalName(it->path().filename().native())) journals.push_back(it->path());
  }
  return journals;
}

// The item announced by `moving`, found in `trash` by its inode.
std::optional<CleanupLogEntry> findMoveIn(const HeldTrash& trash, const CleanupLogEntry& moving) {
  const ItemIdentity& before = *moving.trashedIdentity;
  DIR* dir = ::fdopendir(::dup(trash.fd()));
  if (dir == nullptr) return std::nullopt;
  std::optional<CleanupLogEntry> found;
  while (const dirent* entry = ::readdir(dir)) {
    if (entry->d_ino != before.inode) continue;
    // The inode alone, the Trash being held; a birth after the move was
    // announced is a later item that reuses the number.
    const std::optional<ItemState> now = stateAt(trash.fd(), entry->d_name);
    if (!now || now->identity.inode != before.inode) continue;
    if (now->birthTime && *now->birthTime > before.changeTime) continue;
    found = CleanupLogEntry{moving.originalPath, (trash.path() / entry->d_name).string(), moving.size, now->identity};
    // The info file the move wrote, when it says where the item came from.
    const std::optional<WrittenTrashInfo> info = infoFileOf(trash, entry->d_name);
    if (info && info->path == recordedPathIn(trash, moving.originalPath)) {
      found->infoFile = info;
      found->trashDirectory = trash.directoryIdentity();
    }
    break;
  }
  ::closedir(dir);
  return found;
}

// Where the item announced by `moving` went, when the journal ended before
// saying so: still in its place, or in a trash of the home under some name.
std::optional<CleanupLogEntry> findUnconfirmedMove(const CleanupLogEntry& moving, const fs::path& home, TrashKind kind) {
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

  void read(const json& line) {
    if (!line.is_object() || line.size() != 1) return;
    // Not a binding to *items().begin(): that proxy dies with the statement.
    const auto first = line.begin();
    const std::string& key = first.key();
    const json& value = first.value();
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
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // A torn last line (killed while writing it) is simply not there.
    reader.read(json::parse(line, nullptr, /*allow_exceptions=*/false));
  }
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
  for (const CleanupReport& recorded : loadHistory(historyFile)) {
    if (recorded.date == report.date) return true;
  }
  return false;
}

}  // namespace

std::shared_ptr<CleanupJournal> CleanupJournal::start(const fs::path& historyFile,
                                                      std::chrono::system_clock::time_point date,
                                                      std::error_code& error) {
  fs::create_directories(historyFile.parent_path(), error);
  if (error) return nullptr;
  const fs::path path = historyFile.parent_path() / (std::string(kPrefix) + randomUuid() + std::string(kSuffix));
  const int fd = openRegularFile(path, O_WRONLY | O_CREAT | O_EXCL | O_APPEND, error);
  if (fd < 0) return nullptr;
  std::optional<FileLock> lock = FileLock::tryAcquire(fd);
  if (!lock) {
    error = std::make_error_code(std::errc::no_lock_available);
    ::close(fd);
    ::unlink(path.c_str());
    return nullptr;
  }
  std::shared_ptr<CleanupJournal> journal(new CleanupJournal(fd, std::move(*lock), path, date));
  CleanupReport start;
  start.date = date;
  journal->writeLine(lineOf(kStart, toJson(start)));
  if (journal->failed_) {
    error = std::make_error_code(std::errc::io_error);
    journal->finish();
    return nullptr;
  }
  return journal;
}

CleanupJournal::~CleanupJournal() {
  if (fd_ >= 0) ::close(fd_);
}

void CleanupJournal::writeLine(const std::string& line) {
  // One write a line: a kill leaves whole lines, at most a torn last one.
  std::size_t written = 0;
  while (!failed_ && written < line.size()) {
    const ssize_t n = ::write(fd_, line.data() + written, line.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) failed_ = true;
    else written += static_cast<std::size_t>(n);
  }
}

void CleanupJournal::aboutToMove(const fs::path& item, std::int64_t size) {
  // The place the move takes: "x/.." is not resolved through a link x.
  writeLine(lineOf(kMoving, toJson(CleanupLogEntry{item.string(), std::nullopt, size, identityAt(standardized(item))})));
}

void CleanupJournal::catchUp(const CleanupReport& report) {
  for (; trashedWritten_ < report.trashed.size(); ++trashedWritten_) {
    writeLine(lineOf(kTrashed, toJson(report.trashed[trashedWritten_])));
  }
  for (; failuresWritten_ < report.failures.size(); ++failuresWritten_) {
    writeLine(lineOf(kFailure, toJson(report.failures[failuresWritten_])));
  }
  if (report.deletedBytes != deletedWritten_) {
    deletedWritten_ = report.deletedBytes;
    writeLine(lineOf(kDeletedBytes, deletedWritten_));
  }
}

void CleanupJournal::finish() {
  ::unlink(path_.c_str());
}

std::optional<CleanupReport> reportFromJournal(const std::string& text, const fs::path& home, TrashKind kind) {
  return readJournal(text, home, kind).report;
}

std::vector<CleanupReport> recoverAbandonedCleanups(const fs::path& historyFile, const fs::path& home,
                                                    TrashKind kind) {
  std::vector<CleanupReport> recovered;
  for (const fs::path& path : journalsIn(historyFile.parent_path())) {
    std::error_code error;
    const int fd = openRegularFile(path, O_RDONLY, error);
    if (fd < 0) continue;
    // A journal someone holds belongs to a cleanup still running; one
    // already unlinked was recorded by its owner meanwhile.
    struct stat st {};
    std::optional<FileLock> lock = FileLock::tryAcquire(fd);
    const bool abandoned = lock && ::fstat(fd, &st) == 0 && st.st_nlink > 0 && st.st_uid == ::getuid();
    ::close(fd);
    if (!abandoned) continue;
    const std::optional<std::string> text = readRegularFile(path, error);
    auto [report, lostMove] = text ? readJournal(*text, home, kind) : ReadJournal{};
    // A journal that never got its start line, or a cleanup killed before
    // its first item, has nothing to record.
    if (report && !isEmpty(*report) && !isRecorded(*report, historyFile)) {
      if (!appendToHistory(*report, historyFile)) continue;
      recovered.push_back(*report);
    }
    if (lostMove) forgetHalfMadeEntry(*lostMove, report->date, home, kind);
    ::unlink(path.c_str());
  }
  return recovered;
}

}  // namespace tidemark
