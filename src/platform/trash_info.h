#pragma once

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

// The whole text of an info file: the "[Trash Info]" group with the
// percent-encoded `path` and the local time `deletedAt`.
std::string trashInfoText(std::string_view path, std::time_t deletedAt);

// Reads the "[Trash Info]" group of an info file; the first of a repeated key
// counts and other keys are ignored. Absent without a Path that decodes.
std::optional<TrashInfo> parseTrashInfo(std::string_view text);

// The moment `info.deletionDate` names, read as local time; absent when it
// is missing or not of that form.
std::optional<std::time_t> deletionTime(const TrashInfo& info);

// The suffix of an info file's name: "<entry>.trashinfo".
inline constexpr std::string_view kTrashInfoSuffix = ".trashinfo";

}  // namespace tidemark
