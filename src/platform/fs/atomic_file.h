#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace tidemark {

// Replaces `file` with `data` so that a crash, a kill or a full disk at any
// moment leaves either the old file or the complete new one: the data go to a
// temporary file in the same folder, reach the disk, and are then renamed over
// the old file (the folder is flushed too). The folder must exist.
std::error_code writeFileAtomically(const std::filesystem::path& file, std::string_view data);

// Writes all of `data` to `fd`, however many writes it takes.
std::error_code writeAll(int fd, std::string_view data);

// Deletes the temporary files that writes of `file` killed midway left beside
// it. Call it only while no write of `file` can be running.
void removeAbandonedTemporaries(const std::filesystem::path& file);

}  // namespace tidemark
