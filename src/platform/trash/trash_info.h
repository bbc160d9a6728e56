// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace tidemark {

// What the info file of a FreeDesktop Trash entry says.
struct TrashInfo {
  // Where the item came from, as bytes: absolute in the home's Trash,
  // relative to the top of the volume in a volume's own Trash.
  std::string path;
  // "2026-12-17T09:30:00" in local time, as written; empty when missing.
  std::string deletionDate;
};

// The info file a move wrote for its entry, as it was right after: while
// the file there is still this one, the entry is the one the move made. The
// Trash is shared, and an entry put back and trashed again by another
// program may come back under its old name, even as the same folder.
struct WrittenTrashInfo {
  std::uint64_t inode = 0;
  std::int64_t changeTime = 0;  // nanoseconds since 1970
  std::string path;             // as TrashInfo::path
  std::string deletionDate;     // as TrashInfo::deletionDate

  bool operator==(const WrittenTrashInfo&) const = default;
};

// The whole text of an info file: the "[Trash Info]" group with the
// percent-encoded `path` and the DeletionDate `date` (see trashInfoDate).
std::string trashInfoText(std::string_view path, std::string_view date);

// Reads the "[Trash Info]" group of an info file; the first of a repeated key
// counts and other keys are ignored. Absent without a Path that decodes.
std::optional<TrashInfo> parseTrashInfo(std::string_view text);

// `when` as an info file's DeletionDate: "2026-12-17T09:30:00", local time.
std::string trashInfoDate(std::time_t when);

// The moment `info.deletionDate` names, read as local time; absent when it
// is missing or not of that form.
std::optional<std::time_t> deletionTime(const TrashInfo& info);

// The suffix of an info file's name: "<entry>.trashinfo".
inline constexpr std::string_view kTrashInfoSuffix = ".trashinfo";

}  // namespace tidemark
