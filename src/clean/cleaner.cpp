#include "clean/cleaner.h"

#include <sys/stat.h>

#include "clean/utf8_text.h"
#include "platform/paths.h"
#include "platform/remove_item.h"
#include "rules/safety_rules.h"

namespace tidemark {

namespace fs = std::filesystem;
using Kind = CleanupFailure::Kind;

namespace {

void addFailure(CleanupReport& report, const fs::path& url, std::string reason, Kind kind) {
  report.failures.push_back({url.string(), std::move(reason), kind});
}

// A failed file operation, in the system's own words.
CleanupFailure fileFailure(const fs::path& url, const std::error_code& error) {
  return {url.string(), validUtf8(error.message()), isPermissionError(error) ? Kind::notPermitted : Kind::other};
}

void addFileFailure(CleanupReport& report, const fs::path& url, const std::error_code& error) {
  report.failures.push_back(fileFailure(url, error));
}

CleanupFailure notInTrash(const fs::path& url, Kind kind) { return {url.string(), "not in Trash", kind}; }

bool existsHere(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

bool stopsFinderAttempts(Kind kind) { return kind == Kind::cancelled || kind == Kind::automationDenied; }

// The Finder prints one path a line, so a name holding a line feed comes back
// cut into pieces that may name other items in the Trash. A printed path is
// kept only when it is the very item that left its place.
bool isSameItem(const struct stat& moved, const std::string& printed) {
  struct stat now {};
  return ::lstat(standardized(printed).c_str(), &now) == 0 && now.st_dev == moved.st_dev && now.st_ino == moved.st_ino;
}

}  // namespace

bool isPermissionError(const std::error_code& error) {
  return error == std::errc::operation_not_permitted || error == std::errc::permission_denied;
}

fs::path Cleaner::trashFolder() const { return tidemark::trashFolder(home); }

CleanupReport Cleaner::clean(const std::vector<CleanupTask>& tasks) const {
  CleanupReport report;
  std::vector<CleanupTask> forFinder;
  for (const CleanupTask& task : tasks) {
    const fs::path& url = task.item.url;
    if (!passesSafetyRules(url, task.scope, home, ownBundleID)) {
      addFailure(report, url, "protected", Kind::protected_);
    } else if (task.action == CleanupAction::deletePermanently) {
      if (!isInside(url, trashFolder())) {
        addFailure(report, url, "not in Trash", Kind::protected_);
      } else if (const std::error_code error = removeItem(url)) {
        addFileFailure(report, url, error);
      } else {
        report.deletedBytes += task.item.size;
      }
    } else if (const TrashOutcome outcome = trashMover(url, home); outcome.succeeded()) {
      std::optional<std::string> trashedPath;
      if (!outcome.trashedPath.empty()) trashedPath = outcome.trashedPath.string();
      report.trashed.push_back({url.string(), std::move(trashedPath), task.item.size});
    } else if (task.scope.kind != CleanupScope::Kind::standard && isPermissionError(outcome.error)) {
      forFinder.push_back(task);
    } else {
      addFileFailure(report, url, outcome.error);
    }
  }
  if (!forFinder.empty()) trashWithFinder(forFinder, report);
  return report;
}

void Cleaner::trashWithFinder(const std::vector<CleanupTask>& tasks, CleanupReport& report) const {
  for (auto task = tasks.begin(); task != tasks.end(); ++task) {
    const CleanupItem& item = task->item;
    // The place the safety rules judged; "x/.." would be resolved through x.
    const fs::path place = standardized(item.url);
    struct stat moved {};
    const bool known = ::lstat(place.c_str(), &moved) == 0;
    const FinderTrashResult result = runFinderTrash({place});
    if (const auto& failure = result.failure) {
      addFailure(report, item.url, failure->message, failure->kind);
      if (!stopsFinderAttempts(failure->kind)) continue;
      for (auto later = task + 1; later != tasks.end(); ++later) {
        addFailure(report, later->item.url, failure->message, failure->kind);
      }
      return;
    }
    if (existsHere(place)) {
      addFailure(report, item.url, "still exists", Kind::notPermitted);
      continue;
    }
    std::optional<std::string> trashedPath;
    if (!result.paths.empty() && known && isSameItem(moved, result.paths.front())) trashedPath = result.paths.front();
    report.trashed.push_back({item.url.string(), std::move(trashedPath), item.size});
  }
}

TrashRemoval Cleaner::removeFromTrash(const std::vector<CleanupLogEntry>& entries) const {
  TrashRemoval removal;
  for (const CleanupLogEntry& entry : entries) {
    const fs::path trashed = entry.trashedPath.value_or(entry.originalPath);
    if (!entry.trashedPath || !isInside(trashed, trashFolder())) {
      removal.failures.push_back(notInTrash(trashed, Kind::protected_));
    } else if (const std::error_code error = removeItem(trashed)) {
      // Part of a folder may be gone; what is left still takes up space.
      removal.failures.push_back(fileFailure(trashed, error));
    } else {
      removal.freedBytes += entry.size;
      removal.removed.push_back(entry);
    }
  }
  return removal;
}

RestoreOutcome Cleaner::restore(const std::vector<CleanupLogEntry>& entries) const {
  RestoreOutcome outcome;
  // Newest first: a folder trashed after something inside it must be back in
  // its place before that part can return into it.
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    const CleanupLogEntry& entry = *it;
    // Checked where the move goes: the standardized places, not "x/.." through a link x.
    const fs::path original = standardized(entry.originalPath);
    if (!entry.trashedPath || !existsHere(standardized(*entry.trashedPath))) {
      outcome.failures.push_back(notInTrash(original, Kind::other));
      continue;
    }
    const fs::path trashed = standardized(*entry.trashedPath);
    std::error_code error;
    if (existsHere(original)) {
      error = std::make_error_code(std::errc::file_exists);
    } else {
      fs::create_directories(original.parent_path(), error);
      // The move itself refuses a place taken since the check above.
      if (!error) error = moveWithoutReplacing(trashed, original);
    }
    if (error) {
      outcome.failures.push_back(fileFailure(original, error));
    } else {
      ++outcome.restoredCount;
    }
  }
  return outcome;
}

}  // namespace tidemark
