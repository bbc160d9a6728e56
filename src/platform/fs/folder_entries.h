// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tidemark {

// One entry of a folder as the listing gives it.
struct FolderEntry {
  std::string_view name;  // valid only while it is visited
  ino_t inode = 0;
  unsigned char type = 0;  // DT_DIR and so on; DT_UNKNOWN when the file system does not say
};

// Calls `visit` with each entry of the folder open as `folderFd`, hidden ones
// and links included, "." and ".." not, in listing order, until it returns
// false. The folder is listed through a descriptor of its own, opened and
// closed here: a duplicate of `folderFd` would share the place where a
// listing before this one stopped, and leave it where this one stops.
// Returns why the folder could not be listed, or the listing broke off.
std::error_code forEachEntryAt(int folderFd, const std::function<bool(const FolderEntry&)>& visit);

// Entry names of one folder, in listing order; none when it cannot be read.
std::vector<std::string> entryNames(const std::filesystem::path& folder);
// The same for the folder open as `folderFd` (see forEachEntryAt).
std::vector<std::string> entryNamesAt(int folderFd);

}  // namespace tidemark
