// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/process/process_table.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <sstream>
#include <string>

#include "platform/fs/regular_file.h"
#include "platform/fs/unique_fd.h"

namespace tidemark {

namespace fs = std::filesystem;

namespace {

// The real user id from /proc/<pid>/status. The owner of /proc/<pid> itself
// reads as root for processes that are not dumpable, so it is no guide.
std::optional<uid_t> realUserOf(const fs::path& processFolder) {
  std::istringstream in(readProcessText(processFolder, "status"));
  for (std::string line; std::getline(in, line);) {
    if (!line.starts_with("Uid:")) continue;
    std::istringstream fields(line.substr(4));
    unsigned long uid = 0;
    if (fields >> uid) return static_cast<uid_t>(uid);
    return std::nullopt;
  }
  return std::nullopt;
}

std::optional<pid_t> pidOfName(const std::string& name) {
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
  if (error != std::errc() || end != name.data() + name.size() || pid <= 0) return std::nullopt;
  return pid;
}

}  // namespace

std::string readProcessText(const fs::path& processFolder, std::string_view name, std::size_t maxSize) {
  std::error_code error;
  const UniqueFd fd(openRegularFile(processFolder / name, O_RDONLY, error));
  if (!fd) return {};
  std::string text(maxSize, '\0');
  std::size_t filled = 0;
  while (filled < text.size()) {
    const ssize_t got = ::read(fd.get(), text.data() + filled, text.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    filled += static_cast<std::size_t>(got);
  }
  text.resize(filled);
  return text;
}

// The command name in brackets may hold spaces and parentheses, so fields
// are counted after the last ')'.
std::optional<ProcessState> readProcessState(const fs::path& procRoot, pid_t pid) {
  const std::string text = readProcessText(procRoot / std::to_string(pid), "stat");
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(text.substr(close + 1));
  ProcessState result;
  std::string skipped;
  fields >> result.state;
  // Fields 4 to 21 come before the start time (field 22).
  for (int i = 4; i <= 21 && fields >> skipped;) ++i;
  if (!(fields >> result.startTime)) return std::nullopt;
  return result;
}

std::vector<pid_t> processIdsOfUser(const fs::path& procRoot, uid_t uid) {
  std::vector<pid_t> pids;
  std::error_code ec;
  for (fs::directory_iterator it(procRoot, ec), end; !ec && it != end; it.increment(ec)) {
    const std::optional<pid_t> pid = pidOfName(it->path().filename().string());
    if (pid && realUserOf(it->path()) == uid) pids.push_back(*pid);
  }
  std::sort(pids.begin(), pids.end());
  return pids;
}

std::optional<ProcessExecutable> processExecutable(const fs::path& processFolder) {
  std::error_code ec;
  std::string target = fs::read_symlink(processFolder / "exe", ec).native();
  if (ec || target.empty()) return std::nullopt;
  // The kernel marks executables that were deleted while running.
  constexpr std::string_view deleted = " (deleted)";
  const bool isDeleted = target.ends_with(deleted);
  if (isDeleted) target.resize(target.size() - deleted.size());
  return ProcessExecutable{fs::path(target), isDeleted};
}

std::vector<std::string> processCommandLine(const fs::path& processFolder) {
  const std::string text = readProcessText(processFolder, "cmdline");
  std::vector<std::string> arguments;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\0', start), text.size());
    arguments.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  // A renamed program pads its title with NULs.
  while (!arguments.empty() && arguments.back().empty()) arguments.pop_back();
  return arguments;
}

}  // namespace tidemark
