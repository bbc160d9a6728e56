// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a tree holds, entry by entry, links never followed: compared before
// and after an operation to see exactly what it changed.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tidemark::test {

// One entry as seen without following links.
struct Print {
  char type = '?';
  uid_t owner = 0;
  mode_t mode = 0;
  std::int64_t size = 0;
  std::uint64_t hash = 0;  // of a file's bytes
  std::string target;      // of a link
  bool operator==(const Print&) const = default;
};
using Prints = std::map<std::string, Print>;  // by path

inline std::uint64_t contentHash(const std::string& path) {
  std::uint64_t hash = 1469598103934665603ULL;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return 0;
  char buffer[8192];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
    for (ssize_t i = 0; i < n; ++i) hash = (hash ^ static_cast<unsigned char>(buffer[i])) * 1099511628211ULL;
  }
  ::close(fd);
  return hash;
}

inline void addPrints(const std::string& path, Prints& prints) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return;
  Print print{'o', st.st_uid, static_cast<mode_t>(st.st_mode & 07777), 0, 0, {}};
  if (S_ISREG(st.st_mode)) {
    print = {'f', st.st_uid, print.mode, st.st_size, contentHash(path), {}};
  } else if (S_ISLNK(st.st_mode)) {
    char target[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), target, sizeof target);
    print = {'l', st.st_uid, 0, 0, 0, std::string(target, n > 0 ? static_cast<std::size_t>(n) : 0)};
  } else if (S_ISDIR(st.st_mode)) {
    print.type = 'd';
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(path.c_str())) {
      while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
      }
      ::closedir(dir);
    }
    for (const auto& name : names) addPrints(path + "/" + name, prints);
  }
  prints[path] = print;
}

inline Prints printsOf(const std::string& root) {
  Prints prints;
  addPrints(root, prints);
  return prints;
}

// The paths where `now` differs from `expected`, one a line: "+" only in
// `now`, "-" only in `expected`, "~" in both but changed.
inline std::string differences(const Prints& now, const Prints& expected) {
  std::string said;
  for (const auto& [path, print] : now) {
    const auto found = expected.find(path);
    if (found == expected.end())
      said += "+ " + path + "\n";
    else if (!(found->second == print))
      said += "~ " + path + "\n";
  }
  for (const auto& [path, print] : expected) {
    if (now.count(path) == 0) said += "- " + path + "\n";
  }
  return said;
}

}  // namespace tidemark::test
