// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/process/program_path.h"

#include <sys/stat.h>
#include <unistd.h>

namespace tidemark {

namespace fs = std::filesystem;

namespace {

// Resolves a program name against a colon-separated list of folders, where the first match wins.
// The check follows symbolic links and insists on a regular file, since folders carry execute
// permission too.
bool isExecutableFile(const fs::path& file) {
  struct stat st {};
  return ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(file.c_str(), X_OK) == 0;
}

}  // namespace

std::optional<fs::path> findProgram(std::string_view program, std::string_view searchPath) {
  if (program.empty()) return std::nullopt;
  // Returned without looking at the disk, so the path may not exist.
  if (program.find('/') != std::string_view::npos) return fs::path(program);
  while (!searchPath.empty()) {
    const std::size_t colon = searchPath.find(':');
    const std::string_view folder = searchPath.substr(0, colon);
    // The entry is removed before it is judged, so `continue` still moves on. The last entry has
    // no colon, and npos + 1 would wrap to 0 and loop forever.
    searchPath.remove_prefix(colon == std::string_view::npos ? searchPath.size() : colon + 1);
    // A relative entry would depend on the current folder.
    if (folder.empty() || folder.front() != '/') continue;
    const fs::path candidate = fs::path(folder) / program;
    if (isExecutableFile(candidate)) return candidate;
  }
  return std::nullopt;
}

}  // namespace tidemark
