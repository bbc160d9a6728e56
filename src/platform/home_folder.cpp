/*
 * Judges a candidate home folder from its path text first and then from its metadata, returning
 * the first problem found.
 */
#include "platform/home_folder.h"

#include <sys/stat.h>

#include "platform/paths.h"

namespace tidemark {

std::optional<HomeProblem> homeFolderProblem(const std::filesystem::path& home) {
  if (!home.is_absolute()) return HomeProblem::notAFolder;
  const std::filesystem::path folder = standardized(home);
  if (folder == "/") return HomeProblem::rootFolder;
  struct stat st {};
  // Needs the path without its final slash: with one, lstat would follow a link and report its
  // target. Failures other than absence also count as missing.
  if (::lstat(folder.c_str(), &st) != 0) return HomeProblem::missing;
  if (S_ISLNK(st.st_mode)) return HomeProblem::symbolicLink;
  if (!S_ISDIR(st.st_mode)) return HomeProblem::notAFolder;
  // The root under another name (a bind mount of it, say).
  struct stat root {};
  if (::stat("/", &root) == 0 && root.st_dev == st.st_dev && root.st_ino == st.st_ino) return HomeProblem::rootFolder;
  return std::nullopt;
}

}  // namespace tidemark
