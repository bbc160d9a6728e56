// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/trash/trash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <string>

#include "platform/fs/file_problem.h"
#include "platform/fs/last_error.h"
#include "platform/fs/paths.h"
#include "platform/fs/unique_fd.h"
#include "platform/trash/trash_name.h"

namespace tidemark {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxNameAttempts = 10000;

// The longest name the Trash's file system takes.
std::size_t longestName(int trashFd) {
  const long limit = ::fpathconf(trashFd, _PC_NAME_MAX);
  return limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
}

}  // namespace

TrashOutcome moveIntoHeldTrash(int folderFd, const fs::path& name, const HeldTrash& trash) {
  const std::size_t maxBytes = longestName(trash.fd());
  for (int number = 1; number <= kMaxNameAttempts; ++number) {
    const std::string candidate = numberedTrashName(name.native(), number, maxBytes);
    const std::error_code error = moveWithoutReplacing(folderFd, name.c_str(), trash.fd(), candidate.c_str());
    if (!error) return {trash.path() / candidate, {}, identityAt(trash.fd(), candidate.c_str())};
    if (error != std::errc::file_exists) return {{}, error};
  }
  return {{}, std::make_error_code(std::errc::file_exists)};
}

TrashOutcome trashItem(const fs::path& item, const fs::path& home, const std::optional<ItemIdentity>& found) {
  const fs::path source = standardized(item);
  const fs::path name = source.filename();
  if (name.empty() || name == "." || name == "..") return {{}, std::make_error_code(std::errc::invalid_argument)};

  std::error_code error;
  const std::optional<HeldTrash> trash = HeldTrash::open(home, true, error);
  if (!trash) return {{}, error};

  // The check and the move go through one descriptor of the folder, so only
  // a change of the name itself in between could slip through. O_PATH: a
  // rename needs no right to list the folder.
  const fs::path parent = source.has_parent_path() ? source.parent_path() : fs::path(".");
  const UniqueFd parentFd(::open(parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!parentFd) return {{}, lastError()};
  TrashOutcome outcome{{}, checkFoundObject(parentFd.get(), name.c_str(), found)};
  if (!outcome.error) outcome = moveIntoHeldTrash(parentFd.get(), name, *trash);
  return outcome;
}

std::error_code moveWithoutReplacing(int fromFolder, const char* fromName, int toFolder, const char* toName) {
  if (::renameat2(fromFolder, fromName, toFolder, toName, RENAME_NOREPLACE) == 0) return {};
  return lastError();
}

}  // namespace tidemark
