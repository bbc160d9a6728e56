// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/judged_path.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/fs/paths.h"

namespace tidemark {

namespace fs = std::filesystem;

namespace {

// Collects the file-system facts the safety rules ask about an item. JudgedFolder works out once
// what the children of a listed folder share, and a JudgedPath built on it takes the link answer
// and the devices from there. A JudgedPath built from a path alone reads them itself and asks for
// a top's device again on each call.
std::optional<std::uint64_t> followedDevice(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_dev);
}

bool isLinkAt(const fs::path& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

}  // namespace

bool passesThroughLinkBelow(const fs::path& path, const fs::path& top) {
  // Climbs from the item's parent and stops at `top`, which is not tested itself: for
  // /home/ann/a/b/c below /home/ann it looks at /home/ann/a/b, then /home/ann/a.
  for (fs::path parent = path.parent_path(); isInside(parent, top); parent = parent.parent_path()) {
    if (isLinkAt(parent)) return true;
  }
  return false;
}

JudgedFolder::JudgedFolder(const fs::path& folder, const fs::path& home)
    : path_(standardized(folder)), home_(standardized(home)), givenHome_(home) {
  if (isInside(path_, home_)) throughLink_ = isLinkAt(path_) || passesThroughLinkBelow(path_, home_);
}

std::optional<std::uint64_t> JudgedFolder::deviceOf(const fs::path& top) const {
  for (const auto& [path, device] : tops_) {
    if (path == top) return device;
  }
  // An unreadable top is stored as absent, so it is not tried again for the next child.
  return tops_.emplace_back(top, followedDevice(top)).second;
}

JudgedPath::JudgedPath(const fs::path& url, const fs::path& home)
    : url_(url),
      path_(standardized(url)),
      home_(standardized(home)),
      givenHome_(home),
      relative_(relativePath(path_, home_)) {}

JudgedPath::JudgedPath(const JudgedFolder& folder, const fs::path& url, std::optional<ItemStatus> status)
    : url_(url),
      path_(standardized(url_)),
      home_(folder.home()),
      givenHome_(folder.homeAsGiven()),
      relative_(relativePath(path_, home_)),
      folder_(&folder),
      status_(std::move(status)) {
  // Anything but a plain child ("x/..") is judged from its path alone.
  if (path_.parent_path() != folder.path()) {
    // The status goes too: the standardized path may name another item than the one the walk read.
    folder_ = nullptr;
    status_.reset();
  }
}

const ItemStatus* JudgedPath::status() const {
  // The outer optional says whether the status was asked for, the inner one whether it could be
  // read, so a failed read is not repeated.
  if (!status_) status_ = statusAt(AT_FDCWD, path_.c_str());
  return *status_ ? &**status_ : nullptr;
}

bool JudgedPath::isLink() const { return status() != nullptr && status()->isLink(); }

bool JudgedPath::passesThroughLink() const {
  if (!throughLink_) throughLink_ = folder_ ? folder_->leadsThroughLink() : passesThroughLinkBelow(path_, home_);
  return *throughLink_;
}

std::optional<std::uint64_t> JudgedPath::deviceOf(const fs::path& top) const {
  return folder_ ? folder_->deviceOf(top) : followedDevice(top);
}

}  // namespace tidemark
