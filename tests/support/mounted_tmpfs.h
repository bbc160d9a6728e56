// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

namespace tidemark::test {

// A small tmpfs mounted on `folder` (made when missing) until destroyed: a
// second file system inside a tree. Mounting needs root; where it is not
// permitted, mounted() is false and the test skips.
class MountedTmpfs {
 public:
  explicit MountedTmpfs(std::filesystem::path folder);
  ~MountedTmpfs();
  MountedTmpfs(const MountedTmpfs&) = delete;
  MountedTmpfs& operator=(const MountedTmpfs&) = delete;

  bool mounted() const { return mounted_; }
  // Mounts it again read-only, keeping what it holds; false when that fails.
  bool makeReadOnly() const;

 private:
  std::filesystem::path folder_;
  bool mounted_ = false;
};

}  // namespace tidemark::test
