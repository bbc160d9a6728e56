// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <streambuf>
#include <system_error>

#include "platform/fs/unique_fd.h"

namespace tidemark {

// A regular file read through a buffer, as a stream buffer for a parser that
// takes a std::istream: a file far larger than the memory at hand can be
// read piece by piece. A read error ends the stream early and is kept.
class FileReadBuffer : public std::streambuf {
 public:
  // Opens `file` as openRegularFile does (never a link at its end, never
  // waiting on a FIFO); null, with `error` set, when it cannot.
  static std::unique_ptr<FileReadBuffer> open(const std::filesystem::path& file, std::error_code& error);

  ~FileReadBuffer() override;
  FileReadBuffer(const FileReadBuffer&) = delete;
  FileReadBuffer& operator=(const FileReadBuffer&) = delete;

  // Why the stream ended before the end of the file, if it did.
  const std::error_code& error() const { return error_; }

 protected:
  int_type underflow() override;

 private:
  explicit FileReadBuffer(int fd) : fd_(fd) {}

  UniqueFd fd_;
  std::error_code error_;
  std::array<char, 1 << 16> buffer_{};
};

}  // namespace tidemark
