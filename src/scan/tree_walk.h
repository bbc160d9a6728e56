#pragma once

#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>
#include <string_view>

namespace tidemark {

struct WalkOptions {
  bool skipHidden = false;           // names beginning with "." are neither yielded nor entered
  bool skipPackageContents = false;  // packages are yielded like files but never entered
};

enum class EntryKind { regular, directory, symlink, other };

class TreeWalker;

// One item met by the walk, valid only during the visitor call. Metadata is
// read lazily so a visitor that needs only names and kinds costs no stat.
class WalkEntry {
 public:
  std::string_view name() const { return name_; }
  EntryKind kind() const { return kind_; }
  bool isRegularFile() const { return kind_ == EntryKind::regular; }
  bool isDirectory() const { return kind_ == EntryKind::directory; }
  // A folder whose extension marks it as a package.
  bool isPackage() const;

  // The item's own metadata (links not followed); null when it vanished.
  const struct stat* status() const;
  // st_blocks * 512; 0 when the metadata cannot be read.
  std::int64_t allocatedBytes() const;
  std::optional<std::chrono::system_clock::time_point> modificationTime() const;

  // The full path. Built on demand: only items that are reported need it.
  std::filesystem::path path() const;

 private:
  friend class TreeWalker;
  WalkEntry(const TreeWalker& walker, int dirFd, const char* name, EntryKind kind)
      : walker_(walker), dirFd_(dirFd), name_(name), kind_(kind) {}

  const TreeWalker& walker_;
  int dirFd_;
  const char* name_;
  EntryKind kind_;
  mutable bool statDone_ = false;
  mutable bool statOk_ = false;
  mutable struct stat st_ {};
};

// A file time from its metadata as a clock time.
std::chrono::system_clock::time_point timePointOf(const struct timespec& time);

enum class WalkAction { proceed, skipContents };

using WalkVisitor = std::function<WalkAction(const WalkEntry&)>;

// Depth-first walk of every item below `root` (the root itself is not
// yielded). Links are never followed, unreadable folders and vanished items
// are skipped, and a stop request ends the walk at the next item. Returns
// false when the root cannot be opened as a folder.
bool walkTree(const std::filesystem::path& root, const WalkOptions& options, std::stop_token stop,
              const WalkVisitor& visitor);

}  // namespace tidemark
