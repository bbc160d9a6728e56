#pragma once

#include <sys/wait.h>
#include <unistd.h>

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

}  // namespace tidemark::test
