// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/fs/unique_fd.h"

namespace tidemark {

// Replaces `file` with `data` so that a crash, a kill or a full disk at any
// moment leaves either the old file or the complete new one: the data go to a
// temporary file in the same folder, reach the disk, and are then renamed over
// the old file (the folder is flushed too). The folder must exist.
std::error_code writeFileAtomically(const std::filesystem::path& file, std::string_view data);

// The same, for data too large to hold at once: written piece by piece into
// the temporary file, which replaces `file` only on commit(). Destroyed
// without a commit (or after a failure), it leaves `file` as it was.
class AtomicFileWriter {
 public:
  static std::optional<AtomicFileWriter> start(const std::filesystem::path& file, std::error_code& error);

  AtomicFileWriter(AtomicFileWriter&& other) noexcept;
  AtomicFileWriter& operator=(AtomicFileWriter&&) = delete;
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  ~AtomicFileWriter();

  // Adds `data`; what a failed write said is kept and returned by commit().
  void write(std::string_view data);
  std::error_code commit();

 private:
  AtomicFileWriter(std::filesystem::path file, std::string temporary, UniqueFd fd)
      : file_(std::move(file)), temporary_(std::move(temporary)), fd_(std::move(fd)) {}
  void flush();
  void abandon();

  std::filesystem::path file_;
  std::string temporary_;
  UniqueFd fd_;
  std::string pending_;
  std::error_code error_;
};

// Writes all of `data` to `fd`, however many writes it takes.
std::error_code writeAll(int fd, std::string_view data);

// Deletes the temporary files that writes of `file` killed midway left beside
// it. Call it only while no write of `file` can be running.
void removeAbandonedTemporaries(const std::filesystem::path& file);

}  // namespace tidemark
