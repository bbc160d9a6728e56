// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared by the cleaning road's random runs and its fixed cases.
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "support/temp_home.h"

namespace tidemark {

inline constexpr const char* kOwnID = "com.tidemark.test";

// A stand-in for osascript that moves each argument into the Trash like the
// Finder (never over anything) and prints where it went, folders with a
// trailing "/", names unaltered, one a line.
inline void writeFaithfulFinder(const std::string& program, const std::string& home) {
  test::writeText(
      program,
      "#!/bin/sh\ncat >/dev/null\n[ \"$1\" = - ] && shift\ntrash='" + home +
          "/.Trash'\n"
          "mkdir -p \"$trash\" || exit 1\n"
          "for p in \"$@\"; do\n"
          "  b=${p##*/}; t=\"$trash/$b\"; n=2\n"
          "  while [ -e \"$t\" ] || [ -L \"$t\" ]; do t=\"$trash/$b $n\"; n=$((n+1)); done\n"
          "  mv -- \"$p\" \"$t\" || { echo 'Finder got an error: (-5000)' >&2; exit 1; }\n"
          "  if [ -d \"$t\" ] && [ ! -L \"$t\" ]; then printf '%s/\\n' \"$t\"; else printf '%s\\n' \"$t\"; fi\n"
          "done\n");
  ::chmod(program.c_str(), 0755);
}

inline std::string resolvedPath(const std::filesystem::path& path) {
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) == nullptr) throw std::runtime_error("cannot resolve " + path.string());
  return resolved;
}

}  // namespace tidemark
