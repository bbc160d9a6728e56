// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/deep_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tidemark::test {

// Builds a nested folder chain by stepping from one folder descriptor to the next, and counts open
// descriptors through /proc/self/fd.
std::int64_t makeDeepChain(const std::filesystem::path& root, int depth) {
  std::filesystem::create_directories(root);
  int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  std::int64_t total = 0;
  for (int level = 0; level < depth && fd >= 0; ++level) {
    const int file = ::openat(fd, "f", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (file >= 0) {
      ::posix_fallocate(file, 0, 4096);
      struct stat st {};
      ::fstat(file, &st);
      // st_blocks counts 512-byte units whatever the file system's block size, so this adds
      // allocated space, not length.
      total += st.st_blocks * 512;
      ::close(file);
    }
    ::mkdirat(fd, "d", 0755);
    // The child is opened before its parent closes, as openat needs fd; a failure gives -1 and
    // ends the loop.
    const int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::close(fd);
    fd = next;
  }
  if (fd >= 0) ::close(fd);
  return total;
}

int openDescriptors() {
  int count = 0;
  DIR* dir = ::opendir("/proc/self/fd");
  while (dir != nullptr && ::readdir(dir) != nullptr) ++count;
  if (dir != nullptr) ::closedir(dir);
  return count;
}

}  // namespace tidemark::test
