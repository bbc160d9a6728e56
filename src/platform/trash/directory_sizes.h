// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>

namespace tidemark {

// One line of the "directorysizes" file of a FreeDesktop trash directory,
// which spares file managers a walk of each trashed folder.
struct DirectorySize {
  std::int64_t bytes = 0;  // disk usage of the folder
  // When the entry's info file was last changed, in seconds since 1970. Some
  // writers use milliseconds; such a line is read in seconds all the same.
  std::int64_t infoTime = 0;
  std::string name;  // the entry's name in files/, as bytes

  bool operator==(const DirectorySize&) const = default;
};

// "<bytes> <time> <percent-encoded name>"; absent for anything else.
std::optional<DirectorySize> parseDirectorySize(std::string_view line);
std::string directorySizeLine(const DirectorySize& size);

// Sets the line of the entry `name` in the "directorysizes" of the trash
// directory open as `trashFd` to `size`, or drops it when `size` is absent;
// lines of other entries, ours or not, stay as they are. The file is
// replaced whole (a temporary file renamed over it, so a kill leaves the old
// file or the new one, never a part), keeping its mode, taking turns on a
// lock of the trash directory.
std::error_code updateDirectorySizes(int trashFd, std::string_view name, const std::optional<DirectorySize>& size);

// Drops the lines of those of the entries `names` that are not in the
// folder `itemsFd` (the trash directory's "files"), all in one rewrite as
// above, and none when no such line is there. An entry given back its name
// meanwhile keeps its line.
std::error_code dropDirectorySizes(int trashFd, int itemsFd, const std::set<std::string>& names);

// Disk usage (allocated bytes) of everything below and including `folder`,
// links not followed, on its own file system only.
std::int64_t folderDiskUsage(const std::filesystem::path& folder);

}  // namespace tidemark
