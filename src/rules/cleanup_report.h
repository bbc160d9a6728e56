// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/fs/item_identity.h"
#include "platform/trash/trash_directory_identity.h"
#include "platform/trash/trash_info.h"
#include "rules/category_rule.h"
#include "rules/cleanup_item.h"

namespace tidemark {

// One unit of work for the cleaner; the cleaner applies `scope`, not item.scope.
struct CleanupTask {
  CleanupItem item;
  CleanupAction action = CleanupAction::moveToTrash;
  CleanupScope scope;
};

// One item that was moved to the Trash.
struct CleanupLogEntry {
  std::string originalPath;
  std::optional<std::string> trashedPath;
  std::int64_t size = 0;
  // What lay at `trashedPath` right after the move, so that the follow-ups
  // never take something put there later for it. Absent in older records.
  std::optional<ItemIdentity> trashedIdentity = std::nullopt;
  // A removal from the Trash deleted part of the item for good and then
  // stopped; what is left is still there and may be put back.
  bool partlyDeleted = false;
  // In a FreeDesktop trash, which others share: the info file the move wrote
  // and the trash directory it went to. The entry is this cleanup's only
  // while both are still those. Absent in older records.
  std::optional<WrittenTrashInfo> infoFile = std::nullopt;
  std::optional<TrashDirectoryIdentity> trashDirectory = std::nullopt;

  bool operator==(const CleanupLogEntry&) const = default;
};

// One item that could not be removed.
struct CleanupFailure {
  // "protected" is a C++ keyword, hence the trailing underscore; its raw value is "protected".
  enum class Kind { protected_, notPermitted, cancelled, automationDenied, other };

  std::string path;
  std::string reason;
  std::optional<Kind> kind;

  bool operator==(const CleanupFailure&) const = default;
};

std::string_view toString(CleanupFailure::Kind kind);
// Exact, case-sensitive match against the raw values; absent otherwise.
std::optional<CleanupFailure::Kind> failureKindFromString(std::string_view text);

// The outcome of one cleanup, later changed by restore and Trash removal.
struct CleanupReport {
  std::chrono::system_clock::time_point date = std::chrono::system_clock::now();
  std::vector<CleanupLogEntry> trashed;
  std::int64_t deletedBytes = 0;
  std::vector<CleanupFailure> failures;
  bool trashEmptied = false;
  std::optional<std::int64_t> restoredCount;
  // Given by the history when the report is recorded: positive, never given
  // twice, larger for each newer report. The follow-ups name a cleanup by it.
  std::optional<std::int64_t> id;
};

// The sum of the sizes of the trashed entries.
std::int64_t trashedBytes(const CleanupReport& report);
// Nothing was trashed or deleted for good, and something failed.
bool removedNothing(const CleanupReport& report);
// The trashed items still wait in the Trash: neither put back nor deleted for
// good, so they can still be restored or removed from the Trash.
bool isInTrash(const CleanupReport& report);

std::size_t hashValue(const CleanupLogEntry& entry);
std::size_t hashValue(const CleanupFailure& failure);

// JSON forms of the history file. Decoders are strict (a missing key, a wrong
// type or an unknown kind fails the whole value) and never throw. A path that
// is not UTF-8 is written twice: readable, with replacement characters, under
// its own key, and exactly, percent-encoded, under "...Bytes", which wins
// when read. A report's entries are read in either form: one object each,
// as written here, or the compact groups of an items file ("format": 2, see
// compact_log_entry.h).
nlohmann::json toJson(const CleanupLogEntry& entry);
nlohmann::json toJson(const CleanupFailure& failure);
nlohmann::json toJson(const CleanupReport& report);
std::optional<CleanupLogEntry> logEntryFromJson(const nlohmann::json& json);
std::optional<CleanupFailure> failureFromJson(const nlohmann::json& json);
std::optional<CleanupReport> reportFromJson(const nlohmann::json& json);
nlohmann::json toJson(const TrashDirectoryIdentity& directory);
std::optional<TrashDirectoryIdentity> trashDirectoryFromJson(const nlohmann::json& json);

// A list of reports as compact JSON text, and back; a text too large for the
// memory at hand does not decode.
std::string encodeReports(const std::vector<CleanupReport>& reports);
std::optional<std::vector<CleanupReport>> decodeReports(std::string_view json);

}  // namespace tidemark
