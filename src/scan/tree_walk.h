// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string_view>
#include <vector>

namespace tidemark {

class UnreadableFolderLog;

struct WalkOptions {
  bool skipHidden = false;           // names beginning with "." are neither yielded nor entered
  bool skipPackageContents = false;  // packages are yielded like files but never entered
  bool oneFileSystem = false;        // folders on another file system than the root's are yielded, never entered
  UnreadableFolderLog* unreadable = nullptr;  // told of every folder, the root included, that cannot be read
  // Folders yielded but never entered, standardized: mounts a slow or remote
  // file system may answer from. A root at or below one is not walked at all.
  std::vector<std::filesystem::path> fenced = {};
};

enum class EntryKind { regular, directory, symlink, other };

class TreeWalker;
class WorkPool;

// Where an item comes in a plain walk of the root: positions compare
// lexicographically in that order however the walk was shared out.
using WalkPosition = std::vector<std::uint32_t>;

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
  // Its allocated bytes (allocatedBytesOf); 0 when the metadata cannot be read.
  std::int64_t allocatedBytes() const;
  std::optional<std::chrono::system_clock::time_point> modificationTime() const;

  // The full path. Built on demand: only items that are reported need it.
  std::filesystem::path path() const;
  // Where the item comes in a plain walk of the same root.
  WalkPosition position() const;

 private:
  friend class TreeWalker;
  WalkEntry(const TreeWalker& walker, int dirFd, const char* name, EntryKind kind, std::uint32_t index)
      : walker_(walker), dirFd_(dirFd), name_(name), kind_(kind), index_(index) {}

  const TreeWalker& walker_;
  int dirFd_;
  const char* name_;
  EntryKind kind_;
  std::uint32_t index_;  // within its folder's listing
  mutable bool statDone_ = false;
  mutable bool statOk_ = false;
  mutable struct stat st_ {};
};

// A file time from its metadata as a clock time.
std::chrono::system_clock::time_point timePointOf(const struct timespec& time);

enum class WalkAction { proceed, skipContents };

using WalkVisitor = std::function<WalkAction(const WalkEntry&)>;

// Depth-first walk of every item below `root` (the root itself is not
// yielded). Links are never followed, unreadable folders (noted in the
// options' log) and vanished items are skipped, and a stop request ends the
// walk at the next item. Returns false when the root cannot be opened as a
// folder.
bool walkTree(const std::filesystem::path& root, const WalkOptions& options, std::stop_token stop,
              const WalkVisitor& visitor);

// One share of a walk spread over threads: its visitor runs on one thread at
// a time, and `done` is called once its part of the tree has been walked.
struct WalkShare {
  WalkVisitor visit;
  std::function<void()> done;
};

// walkTree spread over the threads of `pool`: while a thread of the pool's
// current run waits for work, a folder not yet entered is handed to it with
// a share of its own from `newShare`. Call it from inside pool.forEach.
// Items, positions and the rules of the walk are those of walkTree.
bool walkTreeShared(const std::filesystem::path& root, const WalkOptions& options, std::stop_token stop, WorkPool& pool,
                    const std::function<WalkShare()>& newShare);

// walkTreeShared where each share gathers into a State of its own and
// `merge` folds each finished one into the result, one at a time.
template <typename State, typename Visit, typename Merge>
bool walkTreeGathering(const std::filesystem::path& root, const WalkOptions& options, std::stop_token stop,
                       WorkPool& pool, const Visit& visit, const Merge& merge) {
  std::mutex mutex;
  return walkTreeShared(root, options, std::move(stop), pool, [&] {
    auto state = std::make_shared<State>();
    return WalkShare{[state, &visit](const WalkEntry& entry) { return visit(entry, *state); },
                     [state, &merge, &mutex] {
                       const std::lock_guard lock(mutex);
                       merge(*state);
                     }};
  });
}

}  // namespace tidemark
