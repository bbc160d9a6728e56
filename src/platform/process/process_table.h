// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tidemark {

// What every reader of the process table needs about one process.
struct ProcessState {
  char state = '?';  // 'R', 'S', 'Z'…
  // Clock ticks since boot: tells a recycled pid apart from the listed instance.
  std::uint64_t startTime = 0;
};

// The text of <processFolder>/<name> ("status", "comm"…), at most `maxSize`
// bytes; empty when it cannot be read. A process may end while it is read,
// which fails the read: that is no failure of the caller's.
std::string readProcessText(const std::filesystem::path& processFolder, std::string_view name,
                            std::size_t maxSize = 64 * 1024);

// State and start time from <procRoot>/<pid>/stat.
std::optional<ProcessState> readProcessState(const std::filesystem::path& procRoot, pid_t pid);

// The pids in <procRoot> whose real user is `uid`, in increasing order.
std::vector<pid_t> processIdsOfUser(const std::filesystem::path& procRoot, uid_t uid);

struct ProcessExecutable {
  std::filesystem::path path;  // without the kernel's " (deleted)" mark
  bool deleted = false;        // replaced or removed while running
};

// The target of <processFolder>/exe; absent when it cannot be read.
std::optional<ProcessExecutable> processExecutable(const std::filesystem::path& processFolder);

// The arguments in <processFolder>/cmdline (at most its first 64 KiB), the
// program's own name first; empty when it cannot be read. A program that
// renamed itself may have put its whole title in the first one.
std::vector<std::string> processCommandLine(const std::filesystem::path& processFolder);

}  // namespace tidemark
