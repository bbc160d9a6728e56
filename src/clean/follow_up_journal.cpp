// SPDX-License-Identifier: GPL-3.0-or-later
#include "clean/follow_up_journal.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <deque>
#include <map>

#include <nlohmann/json.hpp>

#include "clean/cleaner.h"
#include "clean/history.h"
#include "platform/fs/file_problem.h"
#include "platform/fs/paths.h"
#include "platform/trash/home_trashes.h"
#include "platform/trash/trash_info.h"
#include "rules/json_fields.h"

namespace tidemark {

namespace fs = std::filesystem;
namespace jf = json_fields;
using nlohmann::json;

namespace {

constexpr std::string_view kPrefix = "follow-up-";

// Line keys: the start (which follow-up), an entry about to be touched, the
// removal beginning to delete inside it, what became of it.
constexpr const char* kStart = "start";
constexpr const char* kEntry = "entry";
constexpr const char* kDeleting = "deleting";
constexpr const char* kOutcome = "outcome";

using Kind = FollowUpJournal::Kind;
using Outcome = FollowUpJournal::Outcome;

constexpr const char* kindName(Kind kind) { return kind == Kind::removal ? "removal" : "restore"; }

constexpr const char* outcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::untouched: return "untouched";
    case Outcome::removed: return "removed";
    case Outcome::partlyDeleted: return "partlyDeleted";
    case Outcome::restored: return "restored";
  }
  return "untouched";
}

// The device is left out: the next start may find the file system mounted again.
json identityJson(const ItemIdentity& identity) {
  return {{"inode", identity.inode}, {"changeTime", identity.changeTime}};
}

std::optional<ItemIdentity> identityFromJson(const json& value) {
  if (!value.is_object()) return std::nullopt;
  const auto inode = jf::asUInt64(jf::member(value, "inode"));
  const auto changeTime = jf::asInt64(jf::member(value, "changeTime"));
  if (!inode || !changeTime) return std::nullopt;
  return ItemIdentity{0, *inode, *changeTime};
}

std::string infoFileName(const std::string& name) { return name + std::string(kTrashInfoSuffix); }

// Whether `now` is the object recorded as `recorded` (device aside): the same
// inode, not born after the record. A rename changes the change time.
bool isStillThatObject(const ItemIdentity& recorded, const ItemState& now) {
  return now.identity.inode == recorded.inode && (!now.birthTime || *now.birthTime <= recorded.changeTime);
}

// An entry as a journal announced it.
struct Announced {
  CleanupLogEntry entry;
  std::optional<std::int64_t> cleanup;
  std::optional<ItemIdentity> item;  // what lay in the Trash
  std::optional<ItemIdentity> info;  // its info file, in a FreeDesktop trash
  bool deleting = false;
};

std::optional<Announced> announcedFromJson(const json& value) {
  if (!value.is_object()) return std::nullopt;
  std::optional<CleanupLogEntry> entry = logEntryFromJson(jf::member(value, "logEntry"));
  if (!entry) return std::nullopt;
  const auto cleanup = jf::asInt64(jf::member(value, "cleanup"));
  return Announced{std::move(*entry), cleanup, identityFromJson(jf::member(value, "item")),
                   identityFromJson(jf::member(value, "info"))};
}

// What a follow-up's journal says: which follow-up, the entries it partly
// deleted, and those it announced without saying what became of them, the
// oldest first. An outcome settles the oldest: a follow-up touches its
// entries in the order it announced them (one at a time in older journals).
struct ReadFollowUp {
  std::optional<Kind> kind;
  std::vector<Announced> partlyDeleted;
  std::deque<Announced> open;
};

ReadFollowUp readFollowUp(const std::string& text) {
  ReadFollowUp read;
  readJournalLines(text, [&read](const std::string& key, const json& value) {
    if (key == kStart && !read.kind && value.is_string()) {
      if (value == kindName(Kind::removal)) read.kind = Kind::removal;
      if (value == kindName(Kind::restore)) read.kind = Kind::restore;
    } else if (!read.kind) {
      return;
    } else if (key == kEntry) {
      // One that cannot be read still takes its turn, so later outcomes settle the right entries.
      read.open.push_back(announcedFromJson(value).value_or(Announced{}));
    } else if (key == kDeleting && !read.open.empty()) {
      read.open.front().deleting = true;
    } else if (key == kOutcome && !read.open.empty()) {
      if (value == outcomeName(Outcome::partlyDeleted)) read.partlyDeleted.push_back(read.open.front());
      read.open.pop_front();
    }
  });
  return read;
}

// Whether the info file of the entry `name` is still the one recorded.
bool isSameInfoFile(const HeldTrash& trash, const std::string& name, const ItemIdentity& recorded) {
  if (trash.infoFd() < 0) return false;
  const std::optional<ItemState> now = stateAt(trash.infoFd(), infoFileName(name).c_str());
  return now && now->identity.inode == recorded.inode && now->identity.changeTime == recorded.changeTime;
}

// Whether a restored entry's item lies at its original place.
bool isBackInPlace(const Announced& announced) {
  const std::optional<ItemIdentity>& item = announced.item ? announced.item : announced.entry.trashedIdentity;
  const std::optional<ItemState> now = stateAt(AT_FDCWD, standardized(announced.entry.originalPath).c_str());
  return item && now && isStillThatObject(*item, *now);
}

// The entry a follow-up was cut off in, looked at in the Trash: still there,
// it was partly deleted once its removal had begun; gone (deleted or put
// back), its info file goes as a finished follow-up would have taken it.
void settleOpenEntry(Kind kind, const Announced& open, HomeTrashes& trashes, std::vector<Announced>& partlyDeleted,
                     FollowUpRecovery& recovery) {
  if (!open.entry.trashedPath) return;
  std::error_code error;
  const HeldTrash* trash = trashes.holding(*open.entry.trashedPath, error);
  const std::optional<std::string> name = trash ? trash->childName(*open.entry.trashedPath) : std::nullopt;
  if (!name) return;
  struct stat st {};
  if (::fstatat(trash->fd(), name->c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    if (kind == Kind::removal && open.deleting && trashedCopyName(open.entry, *trash)) partlyDeleted.push_back(open);
    return;
  }
  if (errno != ENOENT) return;
  if (kind == Kind::restore && isBackInPlace(open)) recovery.restored.push_back(open.entry);
  if (open.info && isSameInfoFile(*trash, *name, *open.info)) {
    trash->forgetEntry(*name);
    recovery.forgotten.push_back(open.entry);
  }
}

// Marks the entries in the history, each in its own cleanup where known.
bool markInHistory(const fs::path& historyFile, const std::vector<Announced>& partlyDeleted) {
  std::map<std::optional<std::int64_t>, std::vector<CleanupLogEntry>> byCleanup;
  for (const Announced& announced : partlyDeleted) byCleanup[announced.cleanup].push_back(announced.entry);
  bool marked = true;
  for (const auto& [cleanup, entries] : byCleanup)
    marked = !markPartlyDeleted(historyFile, cleanup, entries).error && marked;
  return marked;
}

}  // namespace

void FollowUpJournal::start() {
  started_ = true;
  std::error_code error;
  std::optional<JournalFile> file = JournalFile::start(historyFile_.parent_path(), kPrefix, error);
  // Without a journal the follow-up goes on, as a cleanup does.
  if (!file) return;
  file_.emplace(std::move(*file));
  file_->write(kStart, kindName(kind_));
  if (!known_) known_ = std::make_shared<const CleanupIndex>(CleanupIndex::of(historyFile_));
}

void FollowUpJournal::write(const CleanupLogEntry& entry, std::optional<ItemIdentity> item,
                            std::optional<ItemIdentity> info) {
  if (!started_) start();
  if (!file_) return;
  json line = {{"logEntry", toJson(entry)}};
  if (const auto cleanup = cleanupOf(entry)) line["cleanup"] = *cleanup;
  if (item) line["item"] = identityJson(*item);
  if (info) line["info"] = identityJson(*info);
  file_->add(kEntry, line);
}

void FollowUpJournal::aboutToTouch(const CleanupLogEntry& entry, const HeldTrash& trash, const std::string& name) {
  const auto item = stateAt(trash.fd(), name.c_str());
  const auto info = trash.infoFd() >= 0 ? stateAt(trash.infoFd(), infoFileName(name).c_str()) : std::nullopt;
  write(entry, item ? std::optional(item->identity) : std::nullopt,
        info ? std::optional(info->identity) : std::nullopt);
  if (file_) file_->flush();
}

void FollowUpJournal::announce(const CleanupLogEntry& entry, const HeldTrash& trash, const std::string& name,
                               const ItemState& found) {
  std::optional<ItemIdentity> info;
  // An own entry's info file is the very one its record names; an older
  // record names none, and it is looked at.
  if (trash.infoFd() < 0) {
    info = std::nullopt;
  } else if (entry.infoFile) {
    info = ItemIdentity{0, entry.infoFile->inode, entry.infoFile->changeTime};
  } else {
    info = identityAt(trash.infoFd(), infoFileName(name).c_str());
  }
  write(entry, found.identity, info);
}

void FollowUpJournal::sync() {
  if (file_) file_->sync();
}

void FollowUpJournal::deleting() {
  deletingOldest_ = true;
  if (file_) file_->write(kDeleting, true);
}

void FollowUpJournal::settled(Outcome outcome) {
  if (!file_) return;
  file_->add(kOutcome, outcomeName(outcome));
  if (deletingOldest_) file_->flush();
  deletingOldest_ = false;
}

void FollowUpJournal::finish() {
  if (file_) file_->finish();
}

RemovalTurn::RemovalTurn(FollowUpJournal& journal, const TrashRemoval& removal)
    : journal_(journal),
      removal_(removal),
      removedBefore_(removal.removed.size()),
      partlyBefore_(removal.partlyRemoved.size()) {}

RemovalTurn::~RemovalTurn() {
  if (removal_.removed.size() > removedBefore_) {
    journal_.settled(FollowUpJournal::Outcome::removed);
  } else if (removal_.partlyRemoved.size() > partlyBefore_) {
    journal_.settled(FollowUpJournal::Outcome::partlyDeleted);
  } else {
    journal_.settled(FollowUpJournal::Outcome::untouched);
  }
}

RemovalOutcome RemovalTurn::remove(const CleanupLogEntry& entry, const HeldTrash& trash, const std::string& name,
                                   const KeepRemoving& keepGoing, const std::stop_token& stop) {
  bool begun = false;
  const KeepRemoving watched = [&] {
    if ((keepGoing && !keepGoing()) || stop.stop_requested()) return false;
    // From here on part of it may go: a kill leaves it partly deleted.
    if (!begun) journal_.deleting();
    begun = true;
    return true;
  };
  RemovalOutcome outcome = removeEntryAt(trash.fd(), name, entry.trashedIdentity, watched);
  if (outcome.error == FileProblem::itemMovedAway && stop.stop_requested()) outcome.error = FileProblem::stopped;
  return outcome;
}

RestoreTurn::RestoreTurn(FollowUpJournal& journal, const RestoreOutcome& outcome)
    : journal_(journal), outcome_(outcome), restoredBefore_(outcome.restoredCount) {}

RestoreTurn::~RestoreTurn() {
  journal_.settled(outcome_.restoredCount > restoredBefore_ ? FollowUpJournal::Outcome::restored
                                                            : FollowUpJournal::Outcome::untouched);
}

FollowUpRecovery recoverAbandonedFollowUps(const fs::path& historyFile, const fs::path& home, TrashKind kind) {
  FollowUpRecovery recovery;
  settleAbandonedJournals(historyFile.parent_path(), kPrefix, [&](const std::string& text) {
    ReadFollowUp read = readFollowUp(text);
    // Killed before its first line: it touched nothing.
    if (!read.kind) return true;
    {
      // Let go before the marks: its trashes drop the lines of sizes of the entries they forgot.
      HomeTrashes trashes(home, kind);
      for (const Announced& open : read.open) settleOpenEntry(*read.kind, open, trashes, read.partlyDeleted, recovery);
    }
    if (!markInHistory(historyFile, read.partlyDeleted)) return false;
    for (const Announced& announced : read.partlyDeleted) recovery.partlyDeleted.push_back(announced.entry);
    return true;
  });
  return recovery;
}

}  // namespace tidemark
