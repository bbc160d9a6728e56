// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>
#include <sys/wait.h>

#include <functional>

namespace tidemark::test {

// Waits until `ready` holds or the child `pid` ends; false when it ended.
// A child that ended is reaped then, and its number may already be another
// process's: never signal it after a false.
inline bool runsUntil(pid_t pid, const std::function<bool()>& ready) {
  while (!ready()) {
    if (::waitpid(pid, nullptr, WNOHANG) != 0) return false;
  }
  return true;
}

}  // namespace tidemark::test
