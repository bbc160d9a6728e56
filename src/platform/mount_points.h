#pragma once

#include <filesystem>
#include <vector>

namespace tidemark {

// The mount points strictly inside `folder`, from a mountinfo table
// (proc(5)); bind mounts of the folder's own file system included. Empty when
// the table cannot be read.
std::vector<std::filesystem::path> mountPointsInside(const std::filesystem::path& folder,
                                                     const std::filesystem::path& mountInfo = "/proc/self/mountinfo");

}  // namespace tidemark
