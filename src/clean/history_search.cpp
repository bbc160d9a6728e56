// SPDX-License-Identifier: GPL-3.0-or-later
// Finding what the recorded cleanups moved to the Trash and is still there.
#include <unistd.h>

#include <cerrno>
#include <iterator>
#include <unordered_set>

#include "clean/history.h"
#include "clean/own_trash_entry.h"
#include "platform/fs/file_problem.h"
#include "platform/fs/paths.h"
#include "platform/trash/freedesktop_trash.h"
#include "platform/trash/home_trashes.h"
#include "platform/trash/trash.h"
#include "platform/trash/trash_info.h"

namespace tidemark {

namespace fs = std::filesystem;

namespace {

// The places in the Trash a newer entry (or an earlier one of the same
// report) already named, each kept as two independent 64-bit hashes of its
// standardized path rather than the path itself: a million of them take a
// few tens of megabytes, and two paths agree on both by chance about once
// in 10^25 searches of that size.
class NamedPlaces {
 public:
  // False when `place` was named before.
  bool name(const std::string& place) { return keys_.insert({std::hash<std::string>{}(place), fnv1a(place)}).second; }

 private:
  struct Key {
    std::uint64_t first;
    std::uint64_t second;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const { return key.first; }
  };
  static std::uint64_t fnv1a(const std::string& text) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const unsigned char c : text) hash = (hash ^ c) * 0x100000001b3ULL;
    return hash;
  }

  std::unordered_set<Key, KeyHash> keys_;
};

bool followUpsMayAct(const CleanupReport& report) { return !report.trashEmptied && !report.restoredCount; }

// What looking for one entry in its trash gave.
enum class Look { found, gone, unknown };

// Looks for `entry` in `trash`, where it went; found, `entry` becomes what
// was found: its place where the volume is mounted now, compared from here
// on within this mount and session, and, for an older record, with the
// info file and trash directory that make it known from then on. Gone when
// it can never be found again: not directly in the Trash, its place named by
// a newer entry, nothing there, or something there that is not what the
// cleanup moved (see trashedCopyName). Neither, when it is there but not
// this user's, or cannot be looked at.
Look lookIn(CleanupLogEntry& entry, const HeldTrash& trash, NamedPlaces& named,
            std::chrono::system_clock::time_point date, uid_t user) {
  const fs::path recorded = standardized(*entry.trashedPath);
  const std::string name = recorded.filename().string();
  fs::path place = recorded;
  if (recorded.parent_path() != trash.path()) {
    entry = entryIn(entry, trash);
    place = standardized(*entry.trashedPath);
  }
  // Only directly in the Trash: never below a folder or link in it.
  if (place.parent_path() != trash.path() || name.empty() || name == "." || name == "..") return Look::gone;
  if (!named.name(place.string())) return Look::gone;
  errno = 0;
  const std::optional<ItemState> state = stateAt(trash.fd(), name.c_str());
  if (!state) return errno == ENOENT ? Look::gone : Look::unknown;
  if (entry.trashedIdentity && !isStillItemFoundByName(*entry.trashedIdentity, *state)) return Look::gone;
  if (!isOwnTrashEntry(entry, trash, name, date)) return Look::gone;
  if (state->owner != user) return Look::unknown;
  if (entry.trashedIdentity) entry.trashedIdentity->device = state->identity.device;
  if (!entry.infoFile && trash.infoFd() >= 0) {
    entry.infoFile = infoFileOf(trash, name);
    entry.trashDirectory = trash.directoryIdentity();
  }
  return Look::found;
}

// The trash each entry went to. Entries of one cleanup mostly went to one
// trash directory: the last answer is kept for the next entry of the same
// folder and trash directory, which spares a million entries the lookup.
class TrashOfEntries {
 public:
  explicit TrashOfEntries(HomeTrashes& trashes) : trashes_(trashes) {}

  const HeldTrash* of(const CleanupLogEntry& entry, std::error_code& error) {
    const std::string_view path = *entry.trashedPath;
    const std::string_view folder = path.substr(0, path.rfind('/') + 1);
    if (!held_ || folder != folder_ || entry.trashDirectory != directory_) {
      error_.clear();
      trash_ = trashes_.holdingRecorded(path, entry.trashDirectory, error_);
      folder_ = folder;
      directory_ = entry.trashDirectory;
      held_ = true;
    }
    error = error_;
    return trash_;
  }

 private:
  HomeTrashes& trashes_;
  bool held_ = false;
  std::string folder_;
  std::optional<TrashDirectoryIdentity> directory_;
  const HeldTrash* trash_ = nullptr;
  std::error_code error_;
};

// Names the place in the Trash that `entry` took, without looking there: a
// newer report read only so that an older one's entry for the same place is
// not taken for it.
void nameItsPlace(const CleanupLogEntry& entry, TrashOfEntries& trashes, NamedPlaces& named) {
  if (!entry.trashedPath) return;
  std::error_code error;
  const HeldTrash* trash = trashes.of(entry, error);
  if (trash == nullptr) return;
  const fs::path recorded = standardized(*entry.trashedPath);
  const fs::path place = recorded.parent_path() == trash->path() ? recorded : trash->path() / recorded.filename();
  if (trash->childName(place)) named.name(place.string());
}

// One cleanup looked for, entry by entry.
class CleanupLook {
 public:
  CleanupLook(const RecordedCleanup& recorded, std::int64_t id, TrashOfEntries& trashes, NamedPlaces& named)
      : report_(recorded.report), trashes_(trashes), named_(named), found_{id, recorded.report.date, {}} {}

  bool take(CleanupLogEntry& entry) {
    std::error_code error;
    const HeldTrash* trash = entry.trashedPath ? trashes_.of(entry, error) : nullptr;
    if (trash != nullptr) {
      const bool older = !entry.infoFile;
      const Look look = lookIn(entry, *trash, named_, report_.date, user_);
      allGone_ = allGone_ && look == Look::gone;
      if (look == Look::found) {
        found_.olderRecordsFound |= older && entry.infoFile;
        found_.entries.push_back(std::move(entry));
      }
      return true;
    }
    // The trash it went to is not there at all: nor is it.
    allGone_ = allGone_ && entry.trashedPath && error == std::errc::no_such_file_or_directory;
    if (followUpsMayAct(report_) && !entry.trashedPath) {
      found_.unlocated.push_back(std::move(entry));
    } else if (followUpsMayAct(report_) && error == FileProblem::diskNotConnected) {
      found_.disconnected.push_back(std::move(entry));
    }
    return true;
  }

  bool allGone() const { return allGone_; }
  CleanupInTrash& found() { return found_; }

 private:
  const CleanupReport& report_;
  TrashOfEntries& trashes_;
  NamedPlaces& named_;
  const uid_t user_ = ::getuid();
  CleanupInTrash found_;
  bool allGone_ = true;
};

}  // namespace

TrashSearch searchTrash(const std::vector<RecordedCleanup>& history, const fs::path& home, TrashKind kind,
                        std::optional<std::int64_t> only, const FoundCleanup& visit) {
  HomeTrashes homeTrashes(home, kind);
  TrashOfEntries trashes(homeTrashes);
  NamedPlaces named;
  TrashSearch search;
  for (std::size_t index = history.size(); index-- > 0;) {
    const RecordedCleanup& recorded = history[index];
    const std::int64_t id = recorded.report.id.value_or(static_cast<std::int64_t>(index) + 1);
    if (!recorded.keepsItems() || (only && id < *only)) continue;
    if (only && id != *only) {
      const ListsRead read = readTrashedEntries(recorded, [&](CleanupLogEntry& entry) {
        nameItsPlace(entry, trashes, named);
        return true;
      });
      if (read == ListsRead::unreadable) search.unreadable.push_back(*recorded.itemsFile);
      continue;
    }
    CleanupLook look(recorded, id, trashes, named);
    const ListsRead read = readTrashedEntries(recorded, [&look](CleanupLogEntry& entry) { return look.take(entry); });
    if (read == ListsRead::unreadable) {
      search.unreadable.push_back(*recorded.itemsFile);
    } else if (look.allGone()) {
      search.gone.push_back(id);
    }
    CleanupInTrash& found = look.found();
    if (found.olderRecordsFound) {
      for (const CleanupLogEntry& entry : found.entries) {
        if (entry.infoFile) search.placed.push_back(entry);
      }
    }
    if (found.entries.empty() && found.disconnected.empty()) continue;
    if (visit) {
      visit(found);
    } else {
      search.cleanups.push_back(std::move(found));
    }
  }
  return search;
}

std::vector<CleanupInTrash> findCleanupsStillInTrash(const std::vector<CleanupReport>& history, const fs::path& home,
                                                     TrashKind kind) {
  std::vector<RecordedCleanup> recorded;
  recorded.reserve(history.size());
  for (const CleanupReport& report : history) recorded.push_back(recordedInline(report));
  return searchTrash(recorded, home, kind).cleanups;
}

std::vector<CleanupLogEntry> entriesOf(std::vector<CleanupInTrash> cleanups) {
  std::size_t count = 0;
  for (const auto& cleanup : cleanups) count += cleanup.entries.size();
  // Each cleanup's list goes as soon as it is moved over: a million entries
  // are never held twice.
  std::vector<CleanupLogEntry> entries;
  entries.reserve(count);
  for (auto& cleanup : cleanups) {
    std::move(cleanup.entries.begin(), cleanup.entries.end(), std::back_inserter(entries));
    cleanup.entries = {};
  }
  return entries;
}

std::vector<CleanupLogEntry> findItemsStillInTrash(const std::vector<CleanupReport>& history, const fs::path& home,
                                                   TrashKind kind) {
  return entriesOf(findCleanupsStillInTrash(history, home, kind));
}

}  // namespace tidemark
