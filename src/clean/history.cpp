#include "clean/history.h"

#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <ctime>
#include <iterator>

#include "platform/utf8_text.h"
#include "platform/application_support.h"
#include "platform/atomic_file.h"
#include "platform/file_lock.h"
#include "platform/main_bundle.h"
#include "platform/paths.h"
#include "platform/regular_file.h"
#include "platform/trash.h"
#include "platform/trash_name.h"

namespace tidemark {

namespace fs = std::filesystem;

namespace {

// JSON holds only UTF-8 text. Display texts get replacement characters; an
// entry whose paths would change is kept without its trashed path, so the
// Trash follow-up can never delete an item merely named like it.
CleanupReport storable(CleanupReport report) {
  for (CleanupLogEntry& entry : report.trashed) {
    if (!isValidUtf8(entry.originalPath) || (entry.trashedPath && !isValidUtf8(*entry.trashedPath))) {
      entry.trashedPath.reset();
      entry.trashedIdentity.reset();
    }
    entry.originalPath = validUtf8(entry.originalPath);
  }
  for (CleanupFailure& failure : report.failures) {
    failure.path = validUtf8(failure.path);
    failure.reason = validUtf8(failure.reason);
  }
  return report;
}

}  // namespace

fs::path historyURL(const fs::path& home, const std::optional<std::string>& bundleID) {
  return applicationSupportFolder(home) / bundleID.value_or("Tidemark") / "history.json";
}

fs::path historyURL(const fs::path& home) { return historyURL(home, ownBundleIdentifier()); }

namespace {

// No file, or no folder for it: a history not started yet.
bool isMissing(const std::error_code& error) {
  return error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory;
}

HistoryRead decodedHistory(const std::optional<std::string>& data, const std::error_code& error) {
  // Something that is not a regular file was never a history of ours.
  if (!data) return {{}, !isMissing(error) && error != notRegularFileError()};
  // An empty file cannot have held a cleanup.
  if (data->empty()) return {};
  std::optional<std::vector<CleanupReport>> reports = decodeReports(*data);
  if (!reports) return {{}, true};
  return {std::move(*reports), false};
}

std::string utcStamp(std::chrono::system_clock::time_point when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm utc{};
  ::gmtime_r(&seconds, &utc);
  char stamp[32];
  return std::string(stamp, std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc));
}

constexpr int kMaxSetAsideAttempts = 1000;

}  // namespace

HistoryRead readHistory(const fs::path& file) {
  std::error_code error;
  const std::optional<std::string> data = readRegularFile(file, error);
  return decodedHistory(data, error);
}

std::vector<CleanupReport> loadHistory(const fs::path& file) { return readHistory(file).reports; }

std::optional<fs::path> setAsideHistory(const fs::path& file, std::chrono::system_clock::time_point when,
                                        std::error_code& error) {
  const std::string name = file.stem().string() + ".unreadable-" + utcStamp(when) + file.extension().string();
  for (int number = 1; number <= kMaxSetAsideAttempts; ++number) {
    const fs::path target = file.parent_path() / numberedTrashName(name, number, NAME_MAX);
    error = moveWithoutReplacing(AT_FDCWD, file.c_str(), AT_FDCWD, target.c_str());
    if (!error) return target;
    if (error != std::errc::file_exists) return std::nullopt;
  }
  return std::nullopt;
}

HistoryWrite appendToHistory(const CleanupReport& report, const fs::path& file) {
  std::error_code error;
  fs::create_directories(file.parent_path(), error);
  if (error) return {error};
  // Another process (the desktop program, the command line) may append at the
  // same time; without the lock one of the two reports would be lost.
  const auto lock = FileLock::acquire(file.parent_path() / ("." + file.filename().string() + ".lock"), error);
  if (!lock) return {error};
  // Every writer holds the lock, so a temporary file seen now is a killed one's.
  removeAbandonedTemporaries(file);
  const std::optional<std::string> data = readRegularFile(file, error);
  // Something else in its place is not ours to replace.
  if (error == notRegularFileError()) return {error};
  HistoryRead history = decodedHistory(data, error);
  HistoryWrite write;
  // The earlier cleanups stay on disk for whoever can still read them.
  if (history.unreadable) {
    write.setAside = setAsideHistory(file, std::chrono::system_clock::now(), write.error);
    if (!write.setAside) return write;
  }
  history.reports.push_back(storable(report));
  if (history.reports.size() > historyLimit) {
    history.reports.erase(history.reports.begin(), history.reports.end() - static_cast<std::ptrdiff_t>(historyLimit));
  }
  write.error = writeFileAtomically(file, encodeReports(history.reports));
  return write;
}

std::optional<std::string> trashedCopyName(const CleanupLogEntry& entry, const HeldTrash& trash, ItemState* found) {
  if (!entry.trashedPath) return std::nullopt;
  std::optional<std::string> name = trash.childName(*entry.trashedPath);
  const std::optional<ItemState> state = name ? stateAt(trash.fd(), name->c_str()) : std::nullopt;
  if (!state || (entry.trashedIdentity && !isStillItem(*entry.trashedIdentity, *state))) return std::nullopt;
  if (found) *found = *state;
  return name;
}

bool isStillInTrash(const CleanupLogEntry& entry, const HeldTrash& trash, std::unordered_set<std::string>& seen) {
  if (!entry.trashedPath || !trash.childName(*entry.trashedPath)) return false;
  if (!seen.insert(standardized(*entry.trashedPath).string()).second) return false;
  ItemState state;
  return trashedCopyName(entry, trash, &state) && state.owner == ::getuid();
}

std::optional<FileLock> lockTrashFollowUps(const HeldTrash& trash, const fs::path& historyFile) {
  if (auto lock = FileLock::acquire(trash.fd())) return lock;
  std::error_code error;
  fs::create_directories(historyFile.parent_path(), error);
  return FileLock::acquire(historyFile.parent_path() / ("." + historyFile.filename().string() + ".trash.lock"));
}

std::vector<CleanupInTrash> findCleanupsStillInTrash(const std::vector<CleanupReport>& history, const fs::path& home) {
  std::error_code error;
  const std::optional<HeldTrash> trash = HeldTrash::open(home, false, error);
  if (!trash) return {};
  std::unordered_set<std::string> seen;
  std::vector<CleanupInTrash> cleanups;
  for (std::size_t index = history.size(); index-- > 0;) {
    CleanupInTrash cleanup{index, history[index].date, {}};
    for (const CleanupLogEntry& entry : history[index].trashed) {
      if (isStillInTrash(entry, *trash, seen)) cleanup.entries.push_back(entry);
    }
    if (!cleanup.entries.empty()) cleanups.push_back(std::move(cleanup));
  }
  return cleanups;
}

std::vector<CleanupLogEntry> findItemsStillInTrash(const std::vector<CleanupReport>& history, const fs::path& home) {
  std::vector<CleanupLogEntry> entries;
  for (auto& cleanup : findCleanupsStillInTrash(history, home)) {
    std::move(cleanup.entries.begin(), cleanup.entries.end(), std::back_inserter(entries));
  }
  return entries;
}

}  // namespace tidemark
