#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tidemark {

// Entry names of one folder, hidden ones and links included, in listing
// order; none when it cannot be read.
std::vector<std::string> entryNames(const std::filesystem::path& folder);
// The same for the folder open as `folderFd`, listed through a descriptor of
// its own: a duplicate would share the place a listing before this one
// stopped at.
std::vector<std::string> entryNamesAt(int folderFd);

}  // namespace tidemark
