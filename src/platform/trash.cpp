/*
 * Moves an item into the home's Trash with a rename, trying numbered names until one is free, and
 * offers the same non-replacing rename between two paths. The Trash is opened once and each
 * candidate name is tried relative to that descriptor. The kernel itself refuses a taken name, so
 * no separate existence check can go stale before the move.
 */
#include "platform/trash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/paths.h"

namespace tidemark {

namespace fs = std::filesystem;

namespace {

std::error_code lastError() { return {errno, std::system_category()}; }

// "Report.pdf" -> "Report 2.pdf"; the extension stays last so the file keeps its type.
std::string numberedName(const fs::path& name, int number) {
  // Only the last extension counts: "a.tar.gz" with 2 gives "a.tar 2.gz", and ".profile" gives
  // ".profile 2".
  if (number == 1) return name.string();
  return name.stem().string() + " " + std::to_string(number) + name.extension().string();
}

std::error_code renameNoReplace(int fromDir, const char* from, int toDir, const char* to) {
  if (::renameat2(fromDir, from, toDir, to, RENAME_NOREPLACE) == 0) return {};
  return lastError();
}

// Creates the Trash when missing and opens it, so every attempt below lands in
// the same folder even if the path is changed meanwhile.
int openTrash(const fs::path& trash, std::error_code& error) {
  // EEXIST also covers a non-folder at that path, which O_DIRECTORY refuses below.
  if (::mkdir(trash.c_str(), 0700) != 0 && errno != EEXIST) {
    error = lastError();
    return -1;
  }
  const int fd = ::open(trash.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) error = lastError();
  return fd;
}

constexpr int kMaxNameAttempts = 10000;

}  // namespace

fs::path trashFolder(const fs::path& home) { return standardized(home) / ".Trash"; }

TrashOutcome trashItem(const fs::path& item, const fs::path& home) {
  const fs::path source = standardized(item);
  const fs::path name = source.filename();
  if (name.empty() || name == "." || name == "..") return {{}, std::make_error_code(std::errc::invalid_argument)};

  const fs::path trash = trashFolder(home);
  std::error_code error;
  const int trashFd = openTrash(trash, error);
  if (trashFd < 0) return {{}, error};

  // This result stands only when every attempt finds its name taken.
  TrashOutcome outcome{{}, std::make_error_code(std::errc::file_exists)};
  for (int number = 1; number <= kMaxNameAttempts; ++number) {
    const std::string candidate = numberedName(name, number);
    error = renameNoReplace(AT_FDCWD, source.c_str(), trashFd, candidate.c_str());
    if (!error) {
      outcome = {trash / candidate, {}};
      break;
    }
    // Another number helps only against a taken name; other failures end the search.
    if (error != std::errc::file_exists) {
      outcome = {{}, error};
      break;
    }
  }
  ::close(trashFd);
  return outcome;
}

std::error_code moveWithoutReplacing(const fs::path& from, const fs::path& to) {
  return renameNoReplace(AT_FDCWD, standardized(from).c_str(), AT_FDCWD, standardized(to).c_str());
}

}  // namespace tidemark
