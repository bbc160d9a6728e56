// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

namespace tidemark::test {

// While this lives, `hook` runs on the calling thread right after each
// unlinkat(2) of the process that succeeded, the removal's own included: a
// test steps in between two unlinks, where someone else may act at any
// moment, instead of at a check of the removal's own. The hook itself may
// unlink; that does not call it again.
class AfterEachUnlink {
 public:
  explicit AfterEachUnlink(std::function<void()> hook);
  ~AfterEachUnlink();
  AfterEachUnlink(const AfterEachUnlink&) = delete;
  AfterEachUnlink& operator=(const AfterEachUnlink&) = delete;
};

}  // namespace tidemark::test
