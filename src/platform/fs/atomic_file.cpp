// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fs/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/fs/last_error.h"
#include "platform/fs/unique_fd.h"

namespace tidemark {

namespace fs = std::filesystem;

namespace {

// ".<name>.tmp-XXXXXX", the X's filled in by mkostemp.
std::string temporaryPrefix(const fs::path& file) { return "." + file.filename().string() + ".tmp-"; }
// mkostemp needs at least six X's at the end of its template; start and isTemporaryOf share this
// count, so names made by one are recognized by the other.
constexpr std::size_t kTemporarySuffixLength = 6;

// For "rules.json" the prefix ".rules.json.tmp-" has 16 characters, so only names of 22 can match,
// such as ".rules.json.tmp-a1B2c3".
bool isTemporaryOf(const std::string& name, const std::string& prefix) {
  if (name.size() != prefix.size() + kTemporarySuffixLength || name.compare(0, prefix.size(), prefix) != 0)
    return false;
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Syncing a file does not cover its name, which belongs to the folder; syncing the folder makes a
// rename in it durable.
std::error_code syncFolder(const fs::path& folder) {
  const UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd) return lastError();
  return ::fsync(fd.get()) == 0 ? std::error_code() : lastError();
}

}  // namespace

// write may take fewer bytes than offered, so the loop drops what was taken and offers the rest.
// On an error, part of the data may already be in the file.
std::error_code writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return lastError();
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

std::error_code writeFileAtomically(const fs::path& file, std::string_view data) {
  std::error_code error;
  std::optional<AtomicFileWriter> writer = AtomicFileWriter::start(file, error);
  if (!writer) return error;
  // An error here is kept in the writer and comes back from commit.
  writer->write(data);
  return writer->commit();
}

std::optional<AtomicFileWriter> AtomicFileWriter::start(const fs::path& file, std::error_code& error) {
  error.clear();
  // The temporary file goes in the target's own folder because rename cannot cross file systems.
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  // A hidden name, so a leftover of a killed write is not mistaken for the file.
  std::string temporary = (folder / (temporaryPrefix(file) + std::string(kTemporarySuffixLength, 'X'))).string();
  // The X's are replaced in place, so only after this call does the string hold the real name that
  // commit and abandon need.
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    error = lastError();
    return std::nullopt;
  }
  return AtomicFileWriter(file, std::move(temporary), UniqueFd(fd));
}

AtomicFileWriter::AtomicFileWriter(AtomicFileWriter&& other) noexcept
    : file_(std::move(other.file_)),
      temporary_(std::move(other.temporary_)),
      fd_(std::move(other.fd_)),
      pending_(std::move(other.pending_)),
      error_(other.error_) {}

AtomicFileWriter::~AtomicFileWriter() { abandon(); }

// An open descriptor marks a write that was not committed. Destroying such a writer removes the
// temporary file and leaves the target as it was.
void AtomicFileWriter::abandon() {
  if (!fd_) return;
  fd_.reset();
  ::unlink(temporary_.c_str());
}

void AtomicFileWriter::write(std::string_view data) {
  constexpr std::size_t kChunk = 1 << 16;
  // The first error sticks: later data is dropped, and commit reports the error instead of
  // renaming an incomplete file.
  if (error_) return;
  // Small pieces are gathered to save system calls. With 60000 bytes pending, 6000 more reach the
  // limit of 65536, so the pending ones are written out and the new ones follow directly.
  if (pending_.size() + data.size() < kChunk) {
    pending_.append(data);
    return;
  }
  // The pending bytes came first and must reach the file before the new data.
  flush();
  if (!error_) error_ = writeAll(fd_.get(), data);
}

void AtomicFileWriter::flush() {
  if (!error_ && !pending_.empty()) error_ = writeAll(fd_.get(), pending_);
  pending_.clear();
}

std::error_code AtomicFileWriter::commit() {
  if (!fd_) return std::make_error_code(std::errc::bad_file_descriptor);
  flush();
  std::error_code error = error_;
  // The contents must be on disk before the rename; otherwise a power cut could leave the final
  // name on an empty or partial file.
  if (!error && ::fsync(fd_.get()) != 0) error = lastError();
  // Closed even after an error, as closing can itself report a failed write; the earlier error
  // takes precedence.
  const std::error_code closed = fd_.close();
  if (!error) error = closed;
  if (!error && ::rename(temporary_.c_str(), file_.c_str()) != 0) error = lastError();
  if (error) {
    ::unlink(temporary_.c_str());
    return error;
  }
  // The rename itself must survive a power cut too.
  return syncFolder(file_.has_parent_path() ? file_.parent_path() : fs::path("."));
}

// A temporary file still being written matches as well, so call this only while no writer for the
// same file is at work.
void removeAbandonedTemporaries(const fs::path& file) {
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  const std::string prefix = temporaryPrefix(file);
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    // The name is tested first, so other entries are never examined further; a folder with a
    // matching name is left alone. An error from the check or the removal ends the whole pass.
    if (isTemporaryOf(it->path().filename().string(), prefix) && it->is_regular_file(error)) {
      fs::remove(it->path(), error);
    }
  }
}

}  // namespace tidemark
