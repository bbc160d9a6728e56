// SPDX-License-Identifier: GPL-3.0-or-later
#include "clean/journal_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/env/uuid.h"
#include "platform/fs/regular_file.h"
#include "platform/fs/unique_fd.h"

namespace tidemark {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// start() appends this suffix and isJournalName() looks for it, so journals left under another
// suffix would never be settled.
constexpr std::string_view kSuffix = ".journal";

bool isJournalName(std::string_view name, std::string_view prefix) {
  // The strict comparison keeps prefix and suffix from overlapping and asks for something between
  // them: with the prefix "run-" (4) and the suffix (8), "run-.journal" has just 12 characters and
  // is refused.
  return name.size() > prefix.size() + kSuffix.size() && name.starts_with(prefix) && name.ends_with(kSuffix);
}

// The paths are gathered before any is settled, so no journal is unlinked while the folder is
// being walked. A missing folder gives an empty list, and an error midway ends the list there.
std::vector<fs::path> journalsIn(const fs::path& folder, std::string_view prefix) {
  std::vector<fs::path> journals;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (isJournalName(it->path().filename().native(), prefix)) journals.push_back(it->path());
  }
  return journals;
}

}  // namespace

std::optional<JournalFile> JournalFile::start(const fs::path& folder, std::string_view prefix, std::error_code& error) {
  fs::create_directories(folder, error);
  if (error) return std::nullopt;
  const fs::path path = folder / (std::string(prefix) + randomUuid() + std::string(kSuffix));
  UniqueFd fd(openRegularFile(path, O_WRONLY | O_CREAT | O_EXCL | O_APPEND, error));
  if (!fd) return std::nullopt;
  std::optional<FileLock> lock = FileLock::tryAcquire(fd.get());
  if (!lock) {
    error = std::make_error_code(std::errc::no_lock_available);
    fd.reset();
    ::unlink(path.c_str());
    return std::nullopt;
  }
  return JournalFile(std::move(fd), std::move(*lock), path);
}

JournalFile::JournalFile(JournalFile&& other) noexcept = default;

JournalFile::~JournalFile() {
  // Lines only added are written here at the latest. The file itself stays unless finish() was
  // called.
  if (fd_) flush();
}

void JournalFile::write(std::string_view key, const json& value) {
  add(key, value);
  flush();
}

void JournalFile::add(std::string_view key, const json& value) {
  // Names need not be UTF-8; the entry's own form keeps what it can.
  pending_ += json{{std::string(key), value}}.dump(-1, ' ', false, json::error_handler_t::replace) + '\n';
}

// A short write goes on where it stopped: of 100 bytes with 60 taken, the next call offers the
// last 40. Once failed_ is set it stays set, and later lines are dropped unwritten.
void JournalFile::flush() {
  std::size_t written = 0;
  while (!failed_ && written < pending_.size()) {
    const ssize_t n = ::write(fd_.get(), pending_.data() + written, pending_.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      failed_ = true;
    else
      written += static_cast<std::size_t>(n);
  }
  pending_.clear();
}

void JournalFile::sync() {
  flush();
  if (!failed_ && ::fdatasync(fd_.get()) != 0) failed_ = true;
}

// The lock is still held here, so a start that opened the file before the unlink finds no link
// left once it gets the lock.
void JournalFile::finish() { ::unlink(path_.c_str()); }

void readJournalLines(const std::string& text, const std::function<void(const std::string&, const json&)>& read) {
  std::istringstream lines(text);
  for (std::string raw; std::getline(lines, raw);) {
    // A torn line parses to a discarded value, which is no object, and so is skipped below.
    const json line = json::parse(raw, nullptr, /*allow_exceptions=*/false);
    if (!line.is_object() || line.size() != 1) continue;
    // Not a binding to *items().begin(): that proxy dies with the statement.
    const auto first = line.begin();
    read(first.key(), first.value());
  }
}

void settleAbandonedJournals(const fs::path& folder, std::string_view prefix,
                             const std::function<bool(const std::string& text)>& settle) {
  for (const fs::path& path : journalsIn(folder, prefix)) {
    std::error_code error;
    const UniqueFd fd(openRegularFile(path, O_RDONLY, error));
    if (!fd) continue;
    // A journal someone holds belongs to a run still going; one already
    // unlinked was recorded by its owner meanwhile.
    struct stat st {};
    // The lock comes before fstat: an owner may finish between the open and the lock, and only a
    // link count read afterwards shows it.
    const std::optional<FileLock> lock = FileLock::tryAcquire(fd.get());
    const bool abandoned = lock && ::fstat(fd.get(), &st) == 0 && st.st_nlink > 0 && st.st_uid == ::getuid();
    if (abandoned) {
      const std::optional<std::string> text = readRegularFile(path, error);
      // When settle returns false the journal stays for a later start. One that cannot be read
      // reaches it as empty text.
      if (settle(text.value_or(std::string()))) ::unlink(path.c_str());
    }
  }
}

}  // namespace tidemark
