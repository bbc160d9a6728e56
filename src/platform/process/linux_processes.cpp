// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/process/linux_processes.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "platform/fs/regular_file.h"
#include "platform/process/process_table.h"
#include "platform/text/text_lines.h"

namespace tidemark {

namespace fs = std::filesystem;

namespace {

// Builds the list of a user's live processes from a proc tree and works out which Flatpak app, if
// any, each one belongs to. listLinuxProcesses takes its pids from processIdsOfUser and reads
// state, app id and executable for each in turn. The app id comes from the info file under the
// process's root folder, or failing that from its cgroup text. Nothing is kept between calls, so
// each call reads the tree again.
constexpr std::size_t kMaxInfoSize = 64 * 1024;

// `name=` in the [Application] group of a .flatpak-info keyfile.
std::optional<std::string> applicationName(std::string_view text) {
  bool inApplication = false;
  std::optional<std::string> name;
  forEachLine(text, [&](std::string_view raw) {
    const std::string_view line = trimmedLine(raw);
    const std::size_t equals = line.find('=');
    if (line.starts_with('[')) {
      // A key counts only while the last group header was exactly this one, so a `name=` in
      // another group is passed over.
      inApplication = line == "[Application]";
    } else if (inApplication && equals != std::string_view::npos && trimmedLine(line.substr(0, equals)) == "name") {
      const std::string_view value = trimmedLine(line.substr(equals + 1));
      // An empty value leaves `name` unset, so a later non-empty `name=` in the group can still
      // supply it.
      if (!value.empty()) name = std::string(value);
    }
    return !name;
  });
  return name;
}

bool allDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

}  // namespace

std::optional<std::string> flatpakAppIdOfCgroup(std::string_view cgroupText) {
  constexpr std::string_view prefix = "app-flatpak-";
  constexpr std::string_view suffix = ".scope";
  for (std::size_t at = cgroupText.find(prefix); at != std::string_view::npos; at = cgroupText.find(prefix, at + 1)) {
    std::string_view rest = cgroupText.substr(at + prefix.size());
    // find gives npos, the largest value, when there is no newline or slash; the size then wins
    // and the rest of the text is kept.
    rest = rest.substr(0, std::min({rest.find('\n'), rest.find('/'), rest.size()}));
    if (!rest.ends_with(suffix)) continue;
    rest.remove_suffix(suffix.size());
    // The scope ends in "-<instance number>"; the id itself may hold dashes.
    const std::size_t dash = rest.rfind('-');
    // "org.gnome.Gedit-1234" has its last dash at 15, "1234" is all digits, and the id is the 15
    // characters before it. A dash at 0 would leave an empty id.
    if (dash == std::string_view::npos || dash == 0 || !allDigits(rest.substr(dash + 1))) continue;
    return std::string(rest.substr(0, dash));
  }
  return std::nullopt;
}

std::optional<std::string> flatpakAppIdOf(const fs::path& processFolder) {
  std::error_code error;
  // "root" is the process's own root folder, where Flatpak puts its info file.
  if (auto text = readRegularFile(processFolder / "root/.flatpak-info", error, kMaxInfoSize)) {
    if (auto name = applicationName(*text)) return name;
  }
  return flatpakAppIdOfCgroup(readProcessText(processFolder, "cgroup"));
}

std::vector<LinuxProcess> listLinuxProcesses(const fs::path& procRoot, uid_t uid) {
  std::vector<LinuxProcess> processes;
  for (const pid_t pid : processIdsOfUser(procRoot, uid)) {
    const fs::path folder = procRoot / std::to_string(pid);
    const auto state = readProcessState(procRoot, pid);
    // A process that ended after the pids were listed has no readable state any more and is
    // skipped here.
    if (!state || state->state == 'Z' || state->state == 'X') continue;
    LinuxProcess process{pid, state->startTime, {}, false, flatpakAppIdOf(folder)};
    if (auto executable = processExecutable(folder)) {
      process.executable = std::move(executable->path);
      process.executableDeleted = executable->deleted;
    } else if (!process.flatpakAppId) {
      continue;
    }
    processes.push_back(std::move(process));
  }
  return processes;
}

}  // namespace tidemark
