// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/unlink_hook.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace tidemark::test {

namespace {

std::function<void()>& currentHook() {
  static std::function<void()> hook;
  return hook;
}

thread_local bool inHook = false;

}  // namespace

AfterEachUnlink::AfterEachUnlink(std::function<void()> hook) { currentHook() = std::move(hook); }

AfterEachUnlink::~AfterEachUnlink() { currentHook() = nullptr; }

}  // namespace tidemark::test

// Takes the C library's place for the whole test program (an executable's
// own definition comes first), and does its work with the system call.
extern "C" int unlinkat(int dirFd, const char* path, int flags) noexcept {
  const int result = static_cast<int>(::syscall(SYS_unlinkat, dirFd, path, flags));
  auto& hook = tidemark::test::currentHook();
  if (result == 0 && hook && !tidemark::test::inHook) {
    tidemark::test::inHook = true;
    hook();
    tidemark::test::inHook = false;
  }
  return result;
}
