// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The compact form of a cleanup's trashed entries, as its items file keeps
// them: what most entries of one cleanup share (the Trash folder they went
// to, its identity, the device, a time the change times count from) stated
// once, the original paths grouped by their folder, and each entry a short
// record of what is its own. Every fact of an entry comes back exactly; one
// that differs from the shared value is written in the record itself. The
// keys are described in the README ("The history").

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "rules/cleanup_report.h"
#include "rules/json_fields.h"

namespace tidemark {

// The version of the items file with compact entries, its "format".
inline constexpr std::int64_t kCompactFormat = 2;

// What the entries of one cleanup share: "common" in its items file.
struct SharedEntryFacts {
  std::optional<std::string> trashFolder;  // the folder trashed copies lie in ("…/Trash/files")
  std::optional<std::uint64_t> device;     // of the trashed copies' identities
  std::optional<TrashDirectoryIdentity> trashDirectory;
  std::int64_t changeTime = 0;  // the change times count from it
  // A deletion date read as UTC, less its info file's change time, in
  // seconds: the local time's offset when the move wrote it.
  std::optional<std::int64_t> dateOffset;

  bool operator==(const SharedEntryFacts&) const = default;
};

// Gathers the shared facts: each from the first entry that has it.
class SharedFactsBuilder {
 public:
  void add(const CleanupLogEntry& entry);
  const SharedEntryFacts& facts() const { return facts_; }

 private:
  SharedEntryFacts facts_;
  bool hasTrashFolder_ = false;
  bool hasChangeTime_ = false;
};

SharedEntryFacts sharedFactsOf(const std::vector<CleanupLogEntry>& entries);

nlohmann::json toJson(const SharedEntryFacts& facts);
std::optional<SharedEntryFacts> sharedFactsFromJson(const nlohmann::json& json);

// The folder an entry is grouped under: its original path before the last
// "/"; absent for a path without one.
std::optional<std::string_view> groupFolderOf(const std::string& originalPath);

// One entry's record in the group of `folder` (its groupFolderOf, or any
// when it has none), and back. The decoder is strict and never throws.
nlohmann::json compactJson(const CleanupLogEntry& entry, const SharedEntryFacts& facts);
std::optional<CleanupLogEntry> entryFromCompactJson(const nlohmann::json& record, const SharedEntryFacts& facts,
                                                    const std::optional<std::string>& folder);

// The folder of a group object ({"folder": …, "items": […]}): ok and absent
// when it has none.
json_fields::Field<std::string> groupFolderField(const nlohmann::json& group);

// Writes the "trashed" list of compact entries piece by piece to `out`:
// a group opens whenever the folder changes.
class CompactListWriter {
 public:
  CompactListWriter(SharedEntryFacts facts, std::function<void(std::string_view)> out);
  // The members before the list: "format", "common" and the key of the list.
  std::string opening() const;
  void add(const CleanupLogEntry& entry);
  // Closes the list.
  void finish();

 private:
  SharedEntryFacts facts_;
  std::function<void(std::string_view)> out_;
  std::optional<std::string> folder_;
  bool inGroup_ = false;
};

// The entries of a "trashed" list of groups; absent when any is not one.
std::optional<std::vector<CleanupLogEntry>> compactEntriesFromJson(const nlohmann::json& groups,
                                                                   const SharedEntryFacts& facts);

// A list of reports as a history text with compact entries: what an items
// file holds.
std::string encodeCompactReports(const std::vector<CleanupReport>& reports);

}  // namespace tidemark
