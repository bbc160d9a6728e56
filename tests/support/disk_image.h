// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

namespace tidemark::test {

// A small ext4 file system in an image file, mounted through a loop device
// where the test may mount (as root). Two images made one after the other
// are formatted alike: their first files get the same inode numbers, as
// two real disks formatted the same way do. Where no image can be made or
// mounted, made() or mount() is false and the test skips.
class DiskImage {
 public:
  explicit DiskImage(std::filesystem::path file);
  ~DiskImage();
  DiskImage(const DiskImage&) = delete;
  DiskImage& operator=(const DiskImage&) = delete;

  bool made() const { return made_; }
  // Unmounts it and formats it anew, empty.
  bool reformat();
  // Mounts the file system on `folder` (made when missing), unmounting it
  // first wherever else it is mounted.
  bool mount(const std::filesystem::path& folder);
  void unmount();

 private:
  std::filesystem::path file_;
  std::filesystem::path point_;
  bool made_ = false;
};

}  // namespace tidemark::test
