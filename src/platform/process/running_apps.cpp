// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/process/running_apps.h"

#include <signal.h>
#include <unistd.h>

#include <map>

#include "platform/apps/bundle_info.h"
#include "platform/fs/paths.h"
#include "platform/process/process_table.h"
#include "platform/process/program_names.h"

namespace tidemark {

namespace fs = std::filesystem;

namespace {

// Finds running apps by tracing each process's executable back to its app bundle, and can ask an
// app to terminate. The lookups in RunningApps filter whatever list() returns, so a subclass
// changes them by supplying its own list. ProcessRunningApps keeps only the proc root and reads
// the process table anew on each call. Every listed app carries its pid and start time, which
// together tell that instance from a later process with the same pid.
constexpr std::string_view kExecutableFolder = "/Contents/MacOS/";

std::string displayName(const BundleInfo& info, const fs::path& bundle) {
  if (auto name = info.value("CFBundleDisplayName"); name && !name->empty()) return *name;
  if (auto name = info.name(); name && !name->empty()) return *name;
  // The last resort is the folder name without its extension: "Notes.app" gives "Notes".
  return bundle.stem().string();
}

}  // namespace

std::optional<fs::path> appBundleOfExecutable(const fs::path& executable) {
  const std::string path = standardized(executable).native();
  // The innermost bundle wins: an app nested inside another app's bundle is its own app.
  for (std::size_t at = path.rfind(kExecutableFolder); at != std::string::npos && at > 0;
       at = path.rfind(kExecutableFolder, at - 1)) {
    const fs::path bundle = path.substr(0, at);
    // For "/A.app/Contents/Helpers/B.app/Contents/MacOS/b" the last match yields
    // "/A.app/Contents/Helpers/B.app". A folder with another extension is passed over, and the
    // search goes on outward.
    if (lowercaseExtension(bundle) == "app") return bundle;
  }
  return std::nullopt;
}

std::vector<RunningApp> RunningApps::withBundleIdentifier(std::string_view bundleIdentifier) const {
  std::vector<RunningApp> matches;
  for (auto& app : list()) {
    if (app.bundleIdentifier && *app.bundleIdentifier == bundleIdentifier) matches.push_back(std::move(app));
  }
  return matches;
}

std::vector<RunningApp> RunningApps::fromBundle(const fs::path& bundle) const {
  const fs::path wanted = standardized(bundle);
  std::vector<RunningApp> matches;
  for (auto& app : list()) {
    // Both sides are standardized, so two spellings of one path can still compare equal.
    if (standardized(app.bundleURL) == wanted) matches.push_back(std::move(app));
  }
  return matches;
}

ProcessRunningApps::ProcessRunningApps(fs::path procRoot) : procRoot_(std::move(procRoot)) {}

std::vector<RunningApp> ProcessRunningApps::list() const {
  std::vector<RunningApp> apps;
  std::map<fs::path, BundleInfo> bundles;  // helpers of one app share its Info.plist
  for (const pid_t pid : processIdsOfUser(procRoot_, ::getuid())) {
    const auto executable = processExecutable(procRoot_ / std::to_string(pid));
    const auto bundle = executable ? appBundleOfExecutable(executable->path) : std::nullopt;
    const auto state = bundle ? readProcessState(procRoot_, pid) : std::nullopt;
    // Each lookup above runs only if the one before it succeeded, so a present state also means
    // that `bundle` holds a value.
    if (!state || state->state == 'Z') continue;
    auto known = bundles.find(*bundle);
    // Info is read once per bundle and call; further processes of the same app reuse the entry.
    if (known == bundles.end()) known = bundles.emplace(*bundle, BundleInfo::read(*bundle)).first;
    apps.push_back({known->second.identifier(), displayName(known->second, *bundle), *bundle, pid, state->startTime});
  }
  return apps;
}

std::set<std::string> ProcessRunningApps::processNames() const {
  std::set<std::string> names;
  for (const pid_t pid : processIdsOfUser(procRoot_, ::getuid())) {
    const fs::path folder = procRoot_ / std::to_string(pid);
    const auto executable = processExecutable(folder);
    std::string comm = readProcessText(folder, "comm");
    // The kernel ends comm with a newline, which would otherwise become part of the name.
    comm = comm.substr(0, comm.find('\n'));
    // An unreadable executable becomes an empty path, which adds no name; the command line and
    // comm still count. No bundle is needed here, unlike in list().
    names.merge(programNamesOf(executable ? executable->path : fs::path(), processCommandLine(folder), comm));
  }
  return names;
}

bool ProcessRunningApps::terminate(const RunningApp& app) {
  // Never signal a recycled pid that now belongs to another process.
  if (isTerminated(app)) return false;
  // True means the signal was sent, not that the app has ended; isTerminated tells that later.
  return ::kill(app.pid, SIGTERM) == 0;
}

bool ProcessRunningApps::isTerminated(const RunningApp& app) const {
  const auto state = readProcessState(procRoot_, app.pid);
  // If pid 500 was listed with start time 1000 and now shows 9000, the listed app is gone and the
  // pid has been reused. A zombie counts as ended although its entry remains.
  return !state || state->startTime != app.startTime || state->state == 'Z' || state->state == 'X';
}

}  // namespace tidemark
