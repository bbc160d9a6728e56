#include "scan/tree_walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/folder_identity.h"
#include "platform/package_kind.h"

namespace tidemark {

namespace fs = std::filesystem;

namespace {

constexpr int kFolderOpenFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// How many folders of the current branch keep their descriptor open. Deeper
// trees close the shallowest ones and reopen them on the way back up, so a
// tree thousands of levels deep never runs into the process's descriptor limit.
constexpr std::size_t kMaxOpenFolders = 48;

constexpr std::size_t kListingBufferBytes = 64 * 1024;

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

// The walk keeps one frame per folder of the current branch: the folder's
// name, its descriptor while it is open, and the names of its subfolders not
// yet walked. Files are handled while their folder is being listed, so only
// subfolder names wait in memory, and memory grows with the depth of the tree
// and the width of the folders on the current branch, never with the number
// of files. No path string is built unless a visitor asks for one.
//
// Descriptor budget: only the deepest kMaxOpenFolders frames hold an open
// descriptor (they always form a contiguous run ending at the current
// folder). When a frame falls out of that run its device and inode are
// recorded and its descriptor closed. On the way back up a closed frame is
// reopened through ".." of its child, which is still open, and accepted only
// when device and inode match, so a folder moved or replaced during the walk
// is never mistaken for the original. When ".." does not match, the frame is
// reopened by name from the root, one component at a time without following
// links, with the same identity check; when that fails too, the rest of that
// folder is skipped like any unreadable folder.
class TreeWalker {
 public:
  TreeWalker(const fs::path& root, const WalkOptions& options, std::stop_token stop, const WalkVisitor& visitor)
      : root_(root), options_(options), stop_(std::move(stop)), visitor_(visitor) {}

  ~TreeWalker() {
    for (std::size_t i = 0; i < depth_; ++i) closeQuietly(frames_[i].fd);
  }

  TreeWalker(const TreeWalker&) = delete;
  TreeWalker& operator=(const TreeWalker&) = delete;

  bool run() {
    const int fd = ::open(root_.c_str(), kFolderOpenFlags);
    if (fd < 0) return false;
    buffer_.resize(kListingBufferBytes);
    Frame& top = pushFrame();
    top.fd = fd;
    top.name = root_.native();
    listFolder(depth_ - 1);
    while (depth_ > 0 && !stopped_) {
      const Frame& current = frames_[depth_ - 1];
      if (current.fd >= 0 && current.next < current.pending.size()) {
        descend();
      } else {
        ascend();
      }
    }
    return true;
  }

  fs::path pathOf(const char* name) const {
    fs::path path = root_;
    for (std::size_t i = 1; i < depth_; ++i) path /= frames_[i].name;
    return path / name;
  }

 private:
  struct Frame {
    int fd = -1;
    std::string name;     // below the parent frame; the root's whole path for the root
    std::string pending;  // subfolders still to walk, each followed by '\0'
    std::size_t next = 0;
    std::optional<FolderIdentity> identity;  // recorded when the descriptor is closed early
  };

  static void closeQuietly(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }

  Frame& pushFrame() {
    if (depth_ == frames_.size()) frames_.emplace_back();
    Frame& frame = frames_[depth_++];
    frame.fd = -1;
    frame.pending.clear();
    frame.next = 0;
    return frame;
  }

  void descend() {
    // Grow the frame list before taking pointers into the parent's names.
    if (depth_ == frames_.size()) frames_.emplace_back();
    Frame& parent = frames_[depth_ - 1];
    const char* name = parent.pending.data() + parent.next;
    const std::size_t length = std::strlen(name);
    parent.next += length + 1;
    const int fd = ::openat(parent.fd, name, kFolderOpenFlags);
    if (fd < 0) return;  // unreadable, vanished or replaced by a link: skip it
    std::string childName(name, length);
    Frame& child = pushFrame();
    child.fd = fd;
    child.name = std::move(childName);
    if (depth_ - firstOpen_ > kMaxOpenFolders) {
      closeEarly(frames_[firstOpen_]);
      ++firstOpen_;
    }
    listFolder(depth_ - 1);
  }

  void ascend() {
    const std::size_t index = depth_ - 1;
    if (index > 0 && frames_[index - 1].fd < 0) {
      Frame& parent = frames_[index - 1];
      parent.fd = reopen(index - 1, frames_[index].fd);
      if (parent.fd < 0) parent.next = parent.pending.size();  // lost: skip the rest of it
      firstOpen_ = index - 1;
    }
    closeQuietly(frames_[index].fd);
    --depth_;
  }

  void closeEarly(Frame& frame) {
    frame.identity = identityOf(frame.fd);
    closeQuietly(frame.fd);
  }

  int reopen(std::size_t index, int childFd) {
    const Frame& frame = frames_[index];
    if (!frame.identity) return -1;
    if (childFd >= 0) {
      const int fd = openParentFolder(childFd, *frame.identity);
      if (fd >= 0) return fd;
    }
    int fd = ::open(root_.c_str(), kFolderOpenFlags);
    for (std::size_t i = 1; i <= index && fd >= 0; ++i) {
      const int next = ::openat(fd, frames_[i].name.c_str(), kFolderOpenFlags);
      ::close(fd);
      fd = next;
    }
    if (fd >= 0 && identityOf(fd) == frame.identity) return fd;
    closeQuietly(fd);
    return -1;
  }

  void listFolder(std::size_t index) {
    const int fd = frames_[index].fd;
    for (;;) {
      const ssize_t bytes = ::getdents64(fd, buffer_.data(), buffer_.size());
      if (bytes <= 0) return;  // end of the listing, or an error: keep what was read
      for (ssize_t offset = 0; offset < bytes;) {
        const auto* record = reinterpret_cast<const struct dirent64*>(buffer_.data() + offset);
        offset += record->d_reclen;
        if (stop_.stop_requested()) {
          stopped_ = true;
          return;
        }
        visit(index, fd, record->d_name, record->d_type);
      }
    }
  }

  void visit(std::size_t index, int fd, const char* name, unsigned char type) {
    if (isDotOrDotDot(name)) return;
    if (options_.skipHidden && name[0] == '.') return;
    std::optional<EntryKind> kind = kindOfDirentType(type);
    WalkEntry entry(*this, fd, name, kind.value_or(EntryKind::other));
    if (!kind) {
      // Some file systems do not report types in listings.
      const struct stat* st = entry.status();
      if (st == nullptr) return;
      entry.kind_ = kindOfMode(st->st_mode);
    }
    const WalkAction action = visitor_(entry);
    if (entry.kind_ != EntryKind::directory || action != WalkAction::proceed) return;
    if (options_.skipPackageContents && hasPackageExtension(name)) return;
    std::string& pending = frames_[index].pending;
    pending.append(name);
    pending.push_back('\0');
  }

  const fs::path& root_;
  const WalkOptions& options_;
  std::stop_token stop_;
  const WalkVisitor& visitor_;
  std::vector<Frame> frames_;
  std::size_t depth_ = 0;
  std::size_t firstOpen_ = 0;
  std::vector<char> buffer_;
  bool stopped_ = false;
};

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
  return st == nullptr ? 0 : static_cast<std::int64_t>(st->st_blocks) * 512;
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

bool walkTree(const fs::path& root, const WalkOptions& options, std::stop_token stop, const WalkVisitor& visitor) {
  TreeWalker walker(root, options, std::move(stop), visitor);
  return walker.run();
}

}  // namespace tidemark
