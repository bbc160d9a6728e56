// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/tree_walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "platform/apps/package_kind.h"
#include "platform/fs/allocated_bytes.h"
#include "platform/fs/folder_identity.h"
#include "platform/fs/paths.h"
#include "platform/fs/unique_fd.h"
#include "scan/unreadable_folders.h"
#include "scan/work_pool.h"

namespace tidemark {

namespace fs = std::filesystem;

namespace {

constexpr int kFolderOpenFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

bool isFenced(const fs::path& folder, const WalkOptions& options) {
  return std::find(options.fenced.begin(), options.fenced.end(), standardized(folder)) != options.fenced.end();
}

bool rootIsFenced(const fs::path& root, const WalkOptions& options) {
  const fs::path standard = standardized(root);
  return std::any_of(options.fenced.begin(), options.fenced.end(),
                     [&](const fs::path& fence) { return standard == fence || isInside(standard, fence); });
}

// How many folder descriptors the walks of the process keep open besides the
// one each is listing. Deeper trees close the shallowest ones and reopen them
// on the way back up, so trees thousands of levels deep, walked on several
// threads at once, never run into the process's descriptor limit.
constexpr int kSpareFolderDescriptors = 47;

constexpr std::size_t kListingBufferBytes = 64 * 1024;

class DescriptorBudget {
 public:
  bool take() {
    int spare = spare_.load(std::memory_order_relaxed);
    while (spare > 0) {
      if (spare_.compare_exchange_weak(spare, spare - 1, std::memory_order_relaxed)) return true;
    }
    return false;
  }
  void giveBack(int count) { spare_.fetch_add(count, std::memory_order_relaxed); }

 private:
  std::atomic<int> spare_ = kSpareFolderDescriptors;
};

DescriptorBudget& descriptorBudget() {
  static DescriptorBudget budget;
  return budget;
}

bool isDotOrDotDot(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

EntryKind kindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return EntryKind::regular;
  if (S_ISDIR(mode)) return EntryKind::directory;
  if (S_ISLNK(mode)) return EntryKind::symlink;
  return EntryKind::other;
}

std::optional<EntryKind> kindOfDirentType(unsigned char type) {
  switch (type) {
    case DT_REG: return EntryKind::regular;
    case DT_DIR: return EntryKind::directory;
    case DT_LNK: return EntryKind::symlink;
    case DT_UNKNOWN: return std::nullopt;
    default: return EntryKind::other;
  }
}

}  // namespace

// What a walk needs to hand folders to other threads: all of it outlives the
// tasks, which walkTreeShared waits for.
struct WalkSharing {
  WorkPool& pool;
  WorkPool::Group& group;
  const std::function<WalkShare()>& newShare;
  const WalkOptions& options;
  std::stop_token stop;
};

// The walk keeps one frame per folder of the current branch: the folder's
// name, its descriptor while it is open, and the names of its subfolders not
// yet walked. Files are handled while their folder is being listed, so only
// subfolder names wait in memory, and memory grows with the depth of the tree
// and the width of the folders on the current branch, never with the number
// of files. No path string is built unless a visitor asks for one.
//
// Descriptor budget: the folder being listed is always open; its ancestors
// keep theirs only while the shared budget has spare ones, so the open frames
// always form a contiguous run ending at the current folder. When a frame
// falls out of that run its device and inode are recorded and its descriptor
// closed. On the way back up a closed frame is reopened through ".." of its
// child, which is still open, and accepted only when device and inode match,
// so a folder moved or replaced during the walk is never mistaken for the
// original. When ".." does not match, the frame is reopened by name from the
// root, one component at a time without following links, with the same
// identity check; when that fails too, the rest of that folder is skipped
// like any unreadable folder.
//
// Sharing: while another thread of the pool waits for work, the walk hands it
// the next unwalked subfolder of its shallowest open frame, the biggest piece
// it can give, already opened. Each frame numbers its subfolders in walking
// order, so an entry's position is the same whoever walks it.
class TreeWalker {
 public:
  TreeWalker(fs::path root, const WalkOptions& options, std::stop_token stop, const WalkVisitor& visitor,
             const WalkSharing* sharing = nullptr, WalkPosition prefix = {})
      : root_(std::move(root)),
        options_(options),
        stop_(std::move(stop)),
        visitor_(visitor),
        sharing_(sharing),
        prefix_(std::move(prefix)) {}

  ~TreeWalker() { descriptorBudget().giveBack(spareHeld_); }

  TreeWalker(const TreeWalker&) = delete;
  TreeWalker& operator=(const TreeWalker&) = delete;

  // Walks below the root, open as `fd` when given. False when the root cannot
  // be opened as a folder.
  bool run(int fd = -1) {
    if (fd < 0) fd = ::open(root_.c_str(), kFolderOpenFlags);
    if (fd < 0) {
      noteUnreadable(errno, [this] { return root_; });
      return false;
    }
    struct stat st {};
    if (options_.oneFileSystem && ::fstat(fd, &st) == 0) device_ = st.st_dev;
    buffer_.resize(kListingBufferBytes);
    Frame& top = pushFrame();
    top.fd.reset(fd);
    top.name = root_.native();
    listFolder(depth_ - 1);
    while (depth_ > 0 && !stopped_) {
      const Frame& current = frames_[depth_ - 1];
      if (current.fd && current.next < current.pending.size()) {
        if (sharing_ != nullptr && sharing_->pool.wantsWork()) giveAway();
        descend();
      } else {
        ascend();
      }
    }
    return true;
  }

  fs::path pathOf(const char* name) const { return folderPath(depth_ - 1) / name; }

  WalkPosition positionOf(std::uint32_t index) const {
    WalkPosition position = folderPosition(depth_ - 1);
    position.push_back(0);  // a folder's own entries come before its subfolders' ones
    position.push_back(index);
    return position;
  }

 private:
  struct Frame {
    UniqueFd fd;
    std::string name;     // below the parent frame; the root's whole path for the root
    std::string pending;  // subfolders still to walk, each followed by '\0'
    std::size_t next = 0;
    std::uint32_t ordinal = 0;               // among the parent's subfolders, in walking order
    std::uint32_t nextOrdinal = 0;           // of the next subfolder taken from `pending`
    std::optional<FolderIdentity> identity;  // recorded when the descriptor is closed early
  };

  fs::path folderPath(std::size_t index) const {
    fs::path path = root_;
    for (std::size_t i = 1; i <= index; ++i) path /= frames_[i].name;
    return path;
  }

  WalkPosition folderPosition(std::size_t index) const {
    WalkPosition position = prefix_;
    for (std::size_t i = 1; i <= index; ++i) position.push_back(frames_[i].ordinal + 1);
    return position;
  }

  Frame& pushFrame() {
    if (depth_ == frames_.size()) frames_.emplace_back();
    Frame& frame = frames_[depth_++];
    frame.fd.reset();
    frame.pending.clear();
    frame.next = 0;
    frame.nextOrdinal = 0;
    return frame;
  }

  // The next unwalked subfolder of `frame`, its name valid until `pending` changes.
  static const char* takeSubfolder(Frame& frame, std::uint32_t& ordinal) {
    const char* name = frame.pending.data() + frame.next;
    frame.next += std::strlen(name) + 1;
    ordinal = frame.nextOrdinal++;
    return name;
  }

  void descend() {
    // Grow the frame list before taking pointers into the parent's names.
    if (depth_ == frames_.size()) frames_.emplace_back();
    Frame& parent = frames_[depth_ - 1];
    std::uint32_t ordinal = 0;
    const char* name = takeSubfolder(parent, ordinal);
    const int fd = openSubfolder(depth_ - 1, name);
    if (fd < 0) return;  // unreadable, vanished, replaced by a link or off bounds: skip it
    std::string childName(name);
    Frame& child = pushFrame();
    child.fd.reset(fd);
    child.name = std::move(childName);
    child.ordinal = ordinal;
    if (descriptorBudget().take()) {
      ++spareHeld_;
    } else {
      closeEarly(frames_[firstOpen_]);
      ++firstOpen_;
    }
    listFolder(depth_ - 1);
  }

  void ascend() {
    const std::size_t index = depth_ - 1;
    if (index > 0 && !frames_[index - 1].fd) {
      Frame& parent = frames_[index - 1];
      parent.fd = reopen(index - 1, frames_[index].fd.get());
      if (!parent.fd) parent.next = parent.pending.size();  // lost: skip the rest of it
      firstOpen_ = index - 1;
    } else if (index > 0) {
      descriptorBudget().giveBack(1);
      --spareHeld_;
    }
    frames_[index].fd.reset();
    --depth_;
  }

  void giveAway() {
    for (std::size_t i = firstOpen_; i < depth_; ++i) {
      Frame& frame = frames_[i];
      if (!frame.fd || frame.next >= frame.pending.size()) continue;
      std::uint32_t ordinal = 0;
      const char* name = takeSubfolder(frame, ordinal);
      const int fd = openSubfolder(i, name);
      if (fd < 0) return;  // skipped, as descend would have
      WalkPosition prefix = folderPosition(i);
      prefix.push_back(ordinal + 1);
      walkShareLater(*sharing_, folderPath(i) / name, fd, std::move(prefix));
      return;
    }
  }

  // A subfolder of the open frame `index`; -1 also for a folder on another
  // file system when the walk stays on the root's.
  int openSubfolder(std::size_t index, const char* name) const {
    UniqueFd fd(::openat(frames_[index].fd.get(), name, kFolderOpenFlags));
    if (!fd) noteUnreadable(errno, [&] { return folderPath(index) / name; });
    struct stat st {};
    if (fd && options_.oneFileSystem && (::fstat(fd.get(), &st) != 0 || st.st_dev != device_)) fd.reset();
    return fd.release();
  }

  // Tells the options' log, when there is one, that a folder failed with
  // `error`; its path is built only then.
  template <typename Folder>
  void noteUnreadable(int error, const Folder& folder) const {
    if (options_.unreadable != nullptr) options_.unreadable->addFailure(folder(), error);
  }

  void closeEarly(Frame& frame) {
    frame.identity = identityOf(frame.fd.get());
    frame.fd.reset();
  }

  UniqueFd reopen(std::size_t index, int childFd) {
    const Frame& frame = frames_[index];
    if (!frame.identity) return {};
    if (childFd >= 0) {
      UniqueFd fd(openParentFolder(childFd, *frame.identity));
      if (fd) return fd;
    }
    UniqueFd fd(::open(root_.c_str(), kFolderOpenFlags));
    for (std::size_t i = 1; i <= index && fd; ++i)
      fd.reset(::openat(fd.get(), frames_[i].name.c_str(), kFolderOpenFlags));
    if (fd && identityOf(fd.get()) != frame.identity) fd.reset();
    return fd;
  }

  void listFolder(std::size_t index) {
    const int fd = frames_[index].fd.get();
    std::uint32_t entryIndex = 0;
    for (;;) {
      const ssize_t bytes = ::getdents64(fd, buffer_.data(), buffer_.size());
      if (bytes < 0) noteUnreadable(errno, [&] { return folderPath(index); });
      if (bytes <= 0) return;  // end of the listing, or an error: keep what was read
      for (ssize_t offset = 0; offset < bytes;) {
        const auto* record = reinterpret_cast<const struct dirent64*>(buffer_.data() + offset);
        offset += record->d_reclen;
        if (stop_.stop_requested()) {
          stopped_ = true;
          return;
        }
        visit(index, fd, record->d_name, record->d_type, entryIndex++);
      }
    }
  }

  void visit(std::size_t index, int fd, const char* name, unsigned char type, std::uint32_t entryIndex) {
    if (isDotOrDotDot(name)) return;
    if (options_.skipHidden && name[0] == '.') return;
    std::optional<EntryKind> kind = kindOfDirentType(type);
    WalkEntry entry(*this, fd, name, kind.value_or(EntryKind::other), entryIndex);
    if (!kind) {
      // Some file systems do not report types in listings.
      const struct stat* st = entry.status();
      if (st == nullptr) return;
      entry.kind_ = kindOfMode(st->st_mode);
    }
    const WalkAction action = visitor_(entry);
    if (entry.kind_ != EntryKind::directory || action != WalkAction::proceed) return;
    if (options_.skipPackageContents && hasPackageExtension(name)) return;
    if (!options_.fenced.empty() && isFenced(folderPath(index) / name, options_)) return;
    std::string& pending = frames_[index].pending;
    pending.append(name);
    pending.push_back('\0');
  }

  static void walkShareLater(const WalkSharing& sharing, fs::path root, int fd, WalkPosition prefix);

  const fs::path root_;
  const WalkOptions& options_;
  std::stop_token stop_;
  const WalkVisitor& visitor_;
  const WalkSharing* sharing_;
  const WalkPosition prefix_;  // of the root, within the walk it was handed from
  std::vector<Frame> frames_;
  std::size_t depth_ = 0;
  std::size_t firstOpen_ = 0;
  int spareHeld_ = 0;  // descriptors taken from the shared budget
  std::vector<char> buffer_;
  bool stopped_ = false;
  dev_t device_ = 0;  // the root's, with oneFileSystem
};

void TreeWalker::walkShareLater(const WalkSharing& sharing, fs::path root, int fd, WalkPosition prefix) {
  sharing.pool.share(sharing.group, [&sharing, root = std::move(root), fd, prefix = std::move(prefix)]() mutable {
    const WalkShare share = sharing.newShare();
    {
      TreeWalker walker(std::move(root), sharing.options, sharing.stop, share.visit, &sharing, std::move(prefix));
      walker.run(fd);
    }
    if (share.done) share.done();
  });
}

bool WalkEntry::isPackage() const { return kind_ == EntryKind::directory && hasPackageExtension(name_); }

const struct stat* WalkEntry::status() const {
  if (!statDone_) {
    statDone_ = true;
    statOk_ = ::fstatat(dirFd_, name_, &st_, AT_SYMLINK_NOFOLLOW) == 0;
  }
  return statOk_ ? &st_ : nullptr;
}

std::int64_t WalkEntry::allocatedBytes() const {
  const struct stat* st = status();
  return st == nullptr ? 0 : allocatedBytesOf(*st);
}

std::optional<std::chrono::system_clock::time_point> WalkEntry::modificationTime() const {
  const struct stat* st = status();
  if (st == nullptr) return std::nullopt;
  return timePointOf(st->st_mtim);
}

std::chrono::system_clock::time_point timePointOf(const struct timespec& time) {
  const auto since = std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
  return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(since));
}

fs::path WalkEntry::path() const { return walker_.pathOf(name_); }

WalkPosition WalkEntry::position() const { return walker_.positionOf(index_); }

bool walkTree(const fs::path& root, const WalkOptions& options, std::stop_token stop, const WalkVisitor& visitor) {
  if (rootIsFenced(root, options)) return true;
  TreeWalker walker(root, options, std::move(stop), visitor);
  return walker.run();
}

bool walkTreeShared(const fs::path& root, const WalkOptions& options, std::stop_token stop, WorkPool& pool,
                    const std::function<WalkShare()>& newShare) {
  if (rootIsFenced(root, options)) return true;
  WorkPool::Group group;
  const WalkSharing sharing{pool, group, newShare, options, stop};
  const WalkShare share = newShare();
  bool opened = false;
  {
    TreeWalker walker(root, options, std::move(stop), share.visit, &sharing);
    opened = walker.run();
  }
  pool.wait(group);  // the folders handed over are walked by now
  if (share.done) share.done();
  return opened;
}

}  // namespace tidemark
