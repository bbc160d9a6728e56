#pragma once

#include <filesystem>
#include <vector>

namespace tidemark {

// Every mount point of a mountinfo table (proc(5)), this process's view of
// the file systems by default. Empty when the table cannot be read.
std::vector<std::filesystem::path> mountPoints(const std::filesystem::path& mountInfo = "/proc/self/mountinfo");

// The mount points strictly inside `folder`, from a mountinfo table
// (proc(5)); bind mounts of the folder's own file system included. Empty when
// the table cannot be read.
std::vector<std::filesystem::path> mountPointsInside(const std::filesystem::path& folder,
                                                     const std::filesystem::path& mountInfo = "/proc/self/mountinfo");

}  // namespace tidemark
