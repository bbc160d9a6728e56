// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/trash/directory_sizes.h"

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <functional>
#include <vector>

#include "platform/env/uuid.h"
#include "platform/fs/allocated_bytes.h"
#include "platform/fs/atomic_file.h"
#include "platform/fs/file_lock.h"
#include "platform/fs/last_error.h"
#include "platform/fs/regular_file.h"
#include "platform/fs/unique_fd.h"
#include "platform/text/percent_encoding.h"

namespace tidemark {

namespace {

constexpr const char* kFileName = "directorysizes";
// A time beyond this many seconds (the year 5138) is in milliseconds.
constexpr std::int64_t kLargestSeconds = 100'000'000'000;
constexpr std::size_t kLargestFile = 16 * 1024 * 1024;

// Reads a non-negative number that must be followed by a space, and moves `text` past both. On
// failure `text` stays as it was. For "4096 17 a" it returns 4096 and leaves "17 a".
std::optional<std::int64_t> numberAt(std::string_view& text) {
  const std::size_t space = text.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + space, value);
  if (error != std::errc() || end != text.data() + space || value < 0) return std::nullopt;
  text.remove_prefix(space + 1);
  return value;
}

// Writes the text to a temporary file in the same folder, so that the final rename stays on one
// file system and swaps the file in one step.
std::error_code replaceFile(int trashFd, const std::string& text, mode_t mode) {
  const std::string temporary = std::string(".") + kFileName + "." + randomUuid();
  UniqueFd fd(::openat(trashFd, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!fd) return lastError();
  std::error_code error = writeAll(fd.get(), text);
  // The mode given to openat is subject to the umask, so the wanted one is set explicitly once the
  // content is written.
  if (!error && ::fchmod(fd.get(), mode) != 0) error = lastError();
  // Data is flushed before the rename, so that the new name does not point to unwritten content
  // after a crash.
  if (!error && ::fsync(fd.get()) != 0) error = lastError();
  // Closed before the rename because close can still report a write error; an earlier error takes
  // precedence.
  const std::error_code closed = fd.close();
  if (!error) error = closed;
  if (!error && ::renameat(trashFd, temporary.c_str(), trashFd, kFileName) != 0) error = lastError();
  if (error) ::unlinkat(trashFd, temporary.c_str(), 0);
  return error;
}

// Rewrites "directorysizes" without the lines whose entry `drops` and with
// `added` at the end, under the trash directory's lock; not at all when that
// changes nothing. A new file is private, as the trash directory is.
std::error_code rewrite(int trashFd, const std::function<bool(const std::string&)>& drops,
                        const std::optional<DirectorySize>& added) {
  // Taken before the old text is read: two rewrites starting from the same text would lose one of
  // the changes.
  const std::optional<FileLock> lock = FileLock::acquire(trashFd);
  struct stat st {};
  const mode_t mode = ::fstatat(trashFd, kFileName, &st, AT_SYMLINK_NOFOLLOW) == 0 ? st.st_mode & 07777 : 0600;
  std::error_code error;
  std::string old = readRegularFileAt(trashFd, kFileName, error, kLargestFile).value_or("");
  // A missing file counts as empty, but any other read error ends here, or the lines that could
  // not be read would be overwritten.
  if (error && error != std::errc::no_such_file_or_directory) return error;
  std::string text;
  bool changed = false;
  for (std::size_t start = 0; start < old.size();) {
    const std::size_t end = std::min(old.find('\n', start), old.size());
    const std::string_view line(old.data() + start, end - start);
    start = end + 1;
    const std::optional<DirectorySize> parsed = parseDirectorySize(line);
    if (parsed && drops(parsed->name)) {
      changed = true;
      continue;
    }
    // Lines that do not parse are kept as they are. Empty lines go, but do not count as a change
    // by themselves.
    if (!line.empty()) text.append(line).append("\n");
  }
  if (added) text += directorySizeLine(*added) + "\n";
  if (!added && !changed) return {};
  return replaceFile(trashFd, text, mode);
}

// The nftw callback takes no argument of the caller's, so the total is passed through this
// variable, one per thread to keep parallel walks apart.
thread_local std::int64_t walkedBytes = 0;

int addUsage(const char*, const struct stat* st, int type, struct FTW*) {
  // With FTW_NS the stat call failed and `st` holds nothing usable. Returning 0 lets the walk go
  // on.
  if (type != FTW_NS) walkedBytes += allocatedBytesOf(*st);
  return 0;
}

}  // namespace

std::optional<DirectorySize> parseDirectorySize(std::string_view line) {
  DirectorySize size;
  const std::optional<std::int64_t> bytes = numberAt(line);
  // Each field is read only if the one before it was, since both calls consume the front of
  // `line`; what remains is the encoded name.
  const std::optional<std::int64_t> time = bytes ? numberAt(line) : std::nullopt;
  std::optional<std::string> name = time ? percentDecoded(line) : std::nullopt;
  if (!name || name->empty()) return std::nullopt;
  // A time of 1700000000000 is above the limit and becomes 1700000000; 1700000000 itself is kept.
  return DirectorySize{*bytes, *time > kLargestSeconds ? *time / 1000 : *time, std::move(*name)};
}

std::string directorySizeLine(const DirectorySize& size) {
  return std::to_string(size.bytes) + " " + std::to_string(size.infoTime) + " " + uriPathEncoded(size.name);
}

std::error_code updateDirectorySizes(int trashFd, std::string_view name, const std::optional<DirectorySize>& size) {
  // Old lines of the entry are dropped and the new one is appended, so even duplicates shrink to
  // one.
  return rewrite(
      trashFd, [name](const std::string& entry) { return entry == name; }, size);
}

std::error_code dropDirectorySizes(int trashFd, int itemsFd, const std::set<std::string>& names) {
  if (names.empty()) return {};
  const auto gone = [&](const std::string& entry) {
    struct stat st {};
    // Only ENOENT proves the entry gone; after any other failure its line is kept.
    return names.count(entry) == 1 && ::fstatat(itemsFd, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 &&
           errno == ENOENT;
  };
  return rewrite(trashFd, gone, std::nullopt);
}

std::int64_t folderDiskUsage(const std::filesystem::path& folder) {
  // Clears the total left by an earlier walk on this thread.
  walkedBytes = 0;
  ::nftw(folder.c_str(), addUsage, 16, FTW_PHYS | FTW_MOUNT);
  return walkedBytes;
}

}  // namespace tidemark
