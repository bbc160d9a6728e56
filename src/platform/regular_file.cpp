/*
 * Opens a path only if it names a regular file, and reads such a file whole into memory. The type
 * is checked on the open descriptor, not on the path, so the object checked is the one used
 * afterwards. Reading builds on opening, and both report failure through the caller's error code.
 */
#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace tidemark {

namespace fs = std::filesystem;

namespace {

class RegularFileCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "regular file"; }
  std::string message(int) const override { return "Not a regular file"; }
};

std::error_code lastError() { return {errno, std::system_category()}; }

}  // namespace

std::error_code notRegularFileError() {
  static const RegularFileCategory category;
  // The value must not be 0, which an error_code treats as success.
  return {1, category};
}

int openRegularFile(const fs::path& file, int flags, std::error_code& error, unsigned mode) {
  // Without O_NONBLOCK, opening a FIFO that has no writer would hang here before its type could be
  // checked.
  const int fd = ::open(file.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
  if (fd < 0) {
    // O_NOFOLLOW refuses a link at the end with ELOOP; a FIFO without a reader, for writing, with ENXIO.
    error = errno == ELOOP || errno == ENXIO ? notRegularFileError() : lastError();
    return -1;
  }
  struct stat st {};
  const bool known = ::fstat(fd, &st) == 0;
  if (!known || !S_ISREG(st.st_mode)) {
    // The error is taken before close(), which may overwrite errno.
    error = known ? notRegularFileError() : lastError();
    ::close(fd);
    return -1;
  }
  // A regular file never blocks; clear the flag so no caller is surprised.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  error.clear();
  return fd;
}

std::optional<std::string> readRegularFile(const fs::path& file, std::error_code& error) {
  const int fd = openRegularFile(file, O_RDONLY, error);
  if (fd < 0) return std::nullopt;
  std::string data;
  std::array<char, 65536> buffer{};
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n == 0) break;
    if (n < 0) {
      // A signal interrupted the read before any data came, so it is simply tried again.
      if (errno == EINTR) continue;
      error = lastError();
      ::close(fd);
      return std::nullopt;
    }
    data.append(buffer.data(), static_cast<std::size_t>(n));
  }
  ::close(fd);
  return data;
}

}  // namespace tidemark
