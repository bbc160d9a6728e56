// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

namespace tidemark::test {

// Root reads every folder whatever its permission bits. While this lives,
// the calling thread has given up that right (it keeps it in reserve and
// takes it back when destroyed), and so has every thread it starts
// meanwhile, so a folder of mode 000 cannot be read under root either. For
// any other user it changes nothing.
class WithoutReadOverride {
 public:
  WithoutReadOverride();
  ~WithoutReadOverride();
  WithoutReadOverride(const WithoutReadOverride&) = delete;
  WithoutReadOverride& operator=(const WithoutReadOverride&) = delete;
};

// A folder (created when missing) that this thread cannot list: mode 000.
// False when it can still be listed, so the test has nothing to show.
bool makeUnreadableFolder(const std::filesystem::path& folder);

}  // namespace tidemark::test
