// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/catalogue_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "platform/fs/unique_fd.h"

namespace tidemark {

namespace {

// Reads a whole catalogue file into memory and passes its text to the decoder. A failure on the
// way returns early through this helper, with no rules and a reason, either the system's message
// or a fixed text.
DecodedCatalogue unreadable(std::string reason) {
  return {{}, CatalogueProblem{CatalogueProblem::Kind::unreadable, std::move(reason)}};
}

std::string systemReason(int error) { return std::error_code(error, std::system_category()).message(); }

}  // namespace

DecodedCatalogue readCatalogue(const std::filesystem::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return unreadable(systemReason(errno));
  if (S_ISDIR(st.st_mode)) return unreadable("it is a folder");
  if (!S_ISREG(st.st_mode)) return unreadable("it is not a regular file");
  // `O_NONBLOCK` keeps the open from waiting if the path has become a FIFO since `stat`.
  const UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd) return unreadable(systemReason(errno));
  std::string text;
  char buffer[65536];
  ssize_t n = 0;
  // A read interrupted by a signal is tried again; 0 marks the end of the file.
  while ((n = ::read(fd.get(), buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)) {
    if (n > 0) text.append(buffer, static_cast<std::size_t>(n));
  }
  if (n < 0) return unreadable(systemReason(errno));
  return decodeCatalogueText(text);
}

}  // namespace tidemark
