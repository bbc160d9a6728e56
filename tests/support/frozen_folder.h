// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

namespace tidemark::test {

// Makes adding or removing anything directly inside a folder fail until
// destroyed, for a normal user (no write permission) and for root alike (the
// immutable flag, which root's rights do not override).
class FrozenFolder {
 public:
  explicit FrozenFolder(std::filesystem::path folder);
  ~FrozenFolder();
  FrozenFolder(const FrozenFolder&) = delete;
  FrozenFolder& operator=(const FrozenFolder&) = delete;

  // False where the file system or the process's rights allow neither.
  bool frozen() const { return frozen_; }

 private:
  std::filesystem::path folder_;
  bool frozen_ = false;
  bool immutable_ = false;
};

}  // namespace tidemark::test
