// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fs/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <new>

#include "platform/fs/last_error.h"
#include "platform/fs/unique_fd.h"

namespace tidemark {

namespace fs = std::filesystem;

namespace {

// Has a single meaning, so the message ignores the value it is given.
class RegularFileCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "regular file"; }
  std::string message(int) const override { return "Not a regular file"; }
};

// Everything left to read from `fd`, at most `maxSize` bytes: a file that is
// (or grows) larger is refused rather than filling the memory.
std::optional<std::string> readAll(int fd, std::size_t maxSize, std::error_code& error) {
  error.clear();
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    error = lastError();
    return std::nullopt;
  }
  const auto tooLarge = std::make_error_code(std::errc::file_too_large);
  // Refused by the reported size first, before any memory is reserved for it.
  if (static_cast<std::uint64_t>(st.st_size) > maxSize) {
    error = tooLarge;
    return std::nullopt;
  }
  try {
    std::string data;
    // The reported size only saves reallocations. The file may grow or shrink meanwhile, so the
    // loop reads until read(2) returns 0.
    data.reserve(static_cast<std::size_t>(st.st_size));
    std::array<char, 65536> buffer{};
    for (;;) {
      const ssize_t n = ::read(fd, buffer.data(), buffer.size());
      if (n == 0) return data;
      // A signal arrived before any data did: nothing is lost, so the read is simply repeated.
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        error = lastError();
        return std::nullopt;
      }
      // The data held never exceeds `maxSize`, so the subtraction cannot wrap. With a limit of 100
      // and 90 bytes held, a read of 20 is more than the 10 left and is refused.
      if (static_cast<std::size_t>(n) > maxSize - data.size()) {
        error = tooLarge;
        return std::nullopt;
      }
      data.append(buffer.data(), static_cast<std::size_t>(n));
    }
  } catch (const std::bad_alloc&) {
    error = std::make_error_code(std::errc::not_enough_memory);
    return std::nullopt;
  }
}

}  // namespace

std::error_code notRegularFileError() {
  // An error_code keeps a pointer to its category and compares categories by address, so all these
  // errors must share one object that outlives them. The value 1 matters too: 0 would test as no
  // error.
  static const RegularFileCategory category;
  return {1, category};
}

int openRegularFile(const fs::path& file, int flags, std::error_code& error, unsigned mode) {
  return openRegularFileAt(AT_FDCWD, file, flags, error, mode);
}

int openRegularFileAt(int folderFd, const fs::path& file, int flags, std::error_code& error, unsigned mode) {
  // O_NONBLOCK keeps the open itself from waiting on a FIFO, since the type can only be checked on
  // the open descriptor below. An absolute `file` makes openat ignore `folderFd`.
  UniqueFd fd(::openat(folderFd, file.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode));
  if (!fd) {
    // O_NOFOLLOW refuses a link at the end with ELOOP; a FIFO without a reader, for writing, with ENXIO.
    error = errno == ELOOP || errno == ENXIO ? notRegularFileError() : lastError();
    return -1;
  }
  struct stat st {};
  // Asks the descriptor, not the name, so the answer holds for the very object opened even if the
  // name is replaced meanwhile.
  const bool known = ::fstat(fd.get(), &st) == 0;
  if (!known || !S_ISREG(st.st_mode)) {
    error = known ? notRegularFileError() : lastError();
    return -1;
  }
  // A regular file never blocks; clear the flag so no caller is surprised.
  ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
  error.clear();
  // From here the caller owns the descriptor and must close it; on the failure returns above, `fd`
  // closes it.
  return fd.release();
}

std::optional<std::string> readRegularFile(const fs::path& file, std::error_code& error, std::size_t maxSize) {
  return readRegularFileAt(AT_FDCWD, file, error, maxSize);
}

std::optional<std::string> readRegularFileAt(int folderFd, const fs::path& file, std::error_code& error,
                                             std::size_t maxSize) {
  // On failure `error` is already set by the open, so the caller gets it unchanged.
  const UniqueFd fd(openRegularFileAt(folderFd, file, O_RDONLY, error));
  if (!fd) return std::nullopt;
  return readAll(fd.get(), maxSize, error);
}

}  // namespace tidemark
