// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <type_traits>

namespace tidemark::test {

// Root reads every folder, so as root `check` runs in a child process that
// has given up root for the "nobody" account. True when the check held.
template <typename Check>
bool runUnprivileged(Check check) {
  if (::geteuid() != 0) return check();
  const pid_t child = ::fork();
  if (child == 0) {
    const bool dropped = ::setgid(65534) == 0 && ::setuid(65534) == 0;
    ::_exit(dropped && check() ? 0 : 1);
  }
  int status = 0;
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The same for work whose plain result the test then checks: it comes back
// from the child through a pipe. Absent when the child could not deliver it.
template <typename Result, typename Work>
std::optional<Result> resultUnprivileged(Work work) {
  static_assert(std::is_trivially_copyable_v<Result>);
  if (::geteuid() != 0) return work();
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeFds[0]);
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(1);
    const Result result = work();
    ::_exit(::write(pipeFds[1], &result, sizeof result) == sizeof result ? 0 : 1);
  }
  ::close(pipeFds[1]);
  Result result{};
  const bool delivered = child > 0 && ::read(pipeFds[0], &result, sizeof result) == sizeof result;
  ::close(pipeFds[0]);
  if (child > 0) ::waitpid(child, nullptr, 0);
  return delivered ? std::optional<Result>(result) : std::nullopt;
}

}  // namespace tidemark::test
