// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fs/file_read_buffer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/fs/last_error.h"
#include "platform/fs/regular_file.h"
#include "platform/fs/unique_fd.h"

namespace tidemark {

// Feeds a file to a std::istream in pieces of up to 64 KiB. The buffer owns the descriptor from
// open on, and underflow refills the same array whenever the reader has used it up.
std::unique_ptr<FileReadBuffer> FileReadBuffer::open(const std::filesystem::path& file, std::error_code& error) {
  const int fd = openRegularFile(file, O_RDONLY, error);
  if (fd < 0) return nullptr;
  return std::unique_ptr<FileReadBuffer>(new FileReadBuffer(fd));
}

FileReadBuffer::~FileReadBuffer() = default;

FileReadBuffer::int_type FileReadBuffer::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  for (;;) {
    const ssize_t n = ::read(fd_.get(), buffer_.data(), buffer_.size());
    if (n > 0) {
      setg(buffer_.data(), buffer_.data(), buffer_.data() + n);
      return traits_type::to_int_type(buffer_[0]);
    }
    if (n < 0 && errno == EINTR) continue;
    // The stream sees a plain end either way, so a caller must check error() after reading to tell
    // a failure from a complete file.
    if (n < 0) error_ = lastError();
    return traits_type::eof();
  }
}

}  // namespace tidemark
