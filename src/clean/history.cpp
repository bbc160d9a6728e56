#include "clean/history.h"

#include <unistd.h>

#include "platform/utf8_text.h"
#include "platform/application_support.h"
#include "platform/atomic_file.h"
#include "platform/file_lock.h"
#include "platform/main_bundle.h"
#include "platform/paths.h"
#include "platform/regular_file.h"
#include "platform/trash.h"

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
std::vector<CleanupReport> decodedHistory(const std::optional<std::string>& data) {
  if (!data) return {};
  return decodeReports(*data).value_or(std::vector<CleanupReport>{});
}
}  // namespace

std::vector<CleanupReport> loadHistory(const fs::path& file) {
  std::error_code error;
  return decodedHistory(readRegularFile(file, error));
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
  std::vector<CleanupReport> history = decodedHistory(data);
  history.push_back(storable(report));
  if (history.size() > historyLimit) {
    history.erase(history.begin(), history.end() - static_cast<std::ptrdiff_t>(historyLimit));
  }
  return {writeFileAtomically(file, encodeReports(history))};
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

std::vector<CleanupLogEntry> findItemsStillInTrash(const std::vector<CleanupReport>& history, const fs::path& home) {
  std::error_code error;
  const std::optional<HeldTrash> trash = HeldTrash::open(home, false, error);
  if (!trash) return {};
  std::unordered_set<std::string> seen;
  std::vector<CleanupLogEntry> entries;
  for (auto report = history.rbegin(); report != history.rend(); ++report) {
    for (const CleanupLogEntry& entry : report->trashed) {
      if (isStillInTrash(entry, *trash, seen)) entries.push_back(entry);
    }
  }
  return entries;
}

}  // namespace tidemark
