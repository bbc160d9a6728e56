// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/env/home_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/fs/paths.h"

namespace tidemark {

namespace {

// The password database's entry for `uid`, read into `buffer`.
const passwd* passwordEntry(uid_t uid, passwd& entry, std::vector<char>& buffer) {
  // sysconf gives -1 when the system names no limit, and a positive answer is only a starting
  // size: the loop below doubles the buffer for as long as the entry does not fit.
  const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  buffer.resize(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
  // Stays null when the user has no entry or the lookup fails. The strings of a found entry lie
  // inside the buffer, so callers must keep it alive until they have copied what they need.
  passwd* found = nullptr;
  while (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == ERANGE) buffer.resize(buffer.size() * 2);
  return found;
}

}  // namespace

std::optional<HomeProblem> homeFolderProblem(const std::filesystem::path& home) {
  if (home.empty()) return HomeProblem::unknown;
  if (!home.is_absolute()) return HomeProblem::notAFolder;
  const std::filesystem::path folder = standardized(home);
  if (folder == "/") return HomeProblem::rootFolder;
  // lstat looks at the link itself; stat would report its target and the symbolicLink case could
  // never be reached.
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0) return HomeProblem::missing;
  if (S_ISLNK(st.st_mode)) return HomeProblem::symbolicLink;
  if (!S_ISDIR(st.st_mode)) return HomeProblem::notAFolder;
  // The root under another name (a bind mount of it, say).
  struct stat root {};
  // Device and inode together identify a folder whatever path leads to it, so this catches what
  // the comparison with "/" cannot.
  if (::stat("/", &root) == 0 && root.st_dev == st.st_dev && root.st_ino == st.st_ino) return HomeProblem::rootFolder;
  return std::nullopt;
}

std::filesystem::path currentUserHome() {
  // HOME is returned as it stands, even when relative; homeFolderProblem is what turns such a
  // value down.
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  passwd entry{};
  std::vector<char> buffer;
  const passwd* found = passwordEntry(::getuid(), entry, buffer);
  return found != nullptr && found->pw_dir != nullptr ? std::filesystem::path(found->pw_dir) : std::filesystem::path();
}

std::optional<uid_t> foreignHomeOwner(const std::filesystem::path& home) {
  struct stat st {};
  if (::lstat(home.c_str(), &st) != 0 || st.st_uid == ::geteuid()) return std::nullopt;
  return st.st_uid;
}

std::string userName(uid_t uid) {
  passwd entry{};
  std::vector<char> buffer;
  const passwd* found = passwordEntry(uid, entry, buffer);
  // A uid without an entry, as after an account was deleted, gives its digits: 1000 becomes
  // "1000".
  return found != nullptr && found->pw_name != nullptr ? std::string(found->pw_name) : std::to_string(uid);
}

}  // namespace tidemark
