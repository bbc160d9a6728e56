// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/apps/installed_apps.h"

#include <sys/stat.h>

#include <algorithm>
#include <sstream>

#include "platform/fs/paths.h"
#include "platform/fs/regular_file.h"
#include "platform/text/text_lines.h"

namespace tidemark {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxStatusSize = 256 * 1024 * 1024;
constexpr std::size_t kMaxListSize = 64 * 1024 * 1024;

// Sorting makes the results independent of the order the file system lists names in. A missing or
// unreadable folder gives an empty list, and an error midway keeps what was read up to then.
std::vector<fs::path> sortedChildren(const fs::path& folder) {
  std::vector<fs::path> children;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) children.push_back(it->path());
  std::sort(children.begin(), children.end());
  return children;
}

// symlink_status looks at the path itself, so a link to a folder is not a folder here. The walks
// rely on this to stay out of links.
bool isFolder(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(fs::symlink_status(path, ec));
}

// Launchers under one applications/ folder, keyed by id. Subfolders are
// entered but never through a link, which could loop.
void collectLaunchers(const fs::path& applications, const fs::path& folder, std::string_view locale,
                      std::map<std::string, std::optional<DesktopEntry>>& found) {
  for (const fs::path& child : sortedChildren(folder)) {
    if (isFolder(child)) {
      collectLaunchers(applications, child, locale, found);
      continue;
    }
    if (child.extension() != ".desktop") continue;
    // The id is relative to the top `applications` folder, not to the subfolder being walked.
    // "a/b.desktop" and "a-b.desktop" therefore share the id "a-b.desktop", and the one met first
    // is kept.
    const std::string id = desktopFileId(child, applications);
    if (found.contains(id)) continue;  // an earlier folder has it
    std::error_code error;
    auto entry = readDesktopEntry(child, locale, error, {.followLink = true, .applicationsFolder = applications});
    // An unreadable file does not hide the id from later folders.
    if (!entry) continue;
    // A hidden or non-application entry is stored as an empty value, not skipped: it takes the id,
    // so a launcher with the same id in a later folder stays hidden too.
    found.emplace(id, entry->hidden || !entry->isApplication() ? std::nullopt : std::move(entry));
  }
}

// The name of each folder below app/ is taken as the application id, without checking its form.
void addFlatpaks(const fs::path& installation, bool isUser, std::vector<InstalledFlatpak>& flatpaks) {
  for (const fs::path& child : sortedChildren(installation / "app")) {
    if (isFolder(child)) flatpaks.push_back({child.filename().string(), isUser, child});
  }
}

// The name of the package whose status stanza this is, when it is installed.
void addIfInstalled(std::string_view stanza, std::set<std::string>& packages) {
  std::string name;
  bool installed = false;
  forEachLine(stanza, [&](std::string_view line) {
    if (line.starts_with("Package:")) name = std::string(trimmedLine(line.substr(8)));
    if (line.starts_with("Status:")) {
      // The value is three words, and the third is the state. "install ok installed" counts,
      // "deinstall ok config-files" does not: there the package is gone and only its settings
      // remain. Other states, such as "half-installed", count as installed.
      std::istringstream words{std::string(line.substr(7))};
      std::string want, flag, state;
      words >> want >> flag >> state;
      installed = !state.empty() && state != "not-installed" && state != "config-files";
    }
    return true;
  });
  if (installed && !name.empty()) packages.insert(name);
}

}  // namespace

std::vector<fs::path> launcherDataFolders(const fs::path& home, const EnvironmentLookup& environment) {
  // The user's own folder comes first because installedLaunchers lets earlier folders win.
  std::vector<fs::path> folders{xdgBaseFolder(environment, "XDG_DATA_HOME", home)};
  const std::optional<std::string> value = environment ? environment("XDG_DATA_DIRS") : std::nullopt;
  const std::string dirs = value && !value->empty() ? *value : "/usr/local/share:/usr/share";
  std::istringstream entries(dirs);
  for (std::string entry; std::getline(entries, entry, ':');) {
    // Relative entries are dropped, and with them the empty ones that a doubled colon leaves.
    if (fs::path(entry).is_absolute()) folders.push_back(entry);
  }
  return folders;
}

std::vector<DesktopEntry> installedLaunchers(const std::vector<fs::path>& dataFolders, std::string_view locale) {
  std::map<std::string, std::optional<DesktopEntry>> found;
  // All folders fill the same map, so their order is their precedence. The folder is passed twice:
  // once as the base for ids, once as the place where the walk starts.
  for (const fs::path& folder : dataFolders)
    collectLaunchers(folder / "applications", folder / "applications", locale, found);
  std::vector<DesktopEntry> launchers;
  // The result is ordered by id. The empty values have done their work of blocking ids and are
  // left out.
  for (auto& [id, entry] : found) {
    if (entry) launchers.push_back(std::move(*entry));
  }
  return launchers;
}

std::vector<InstalledFlatpak> installedFlatpaks(const fs::path& home, const fs::path& systemInstallation) {
  std::vector<InstalledFlatpak> flatpaks;
  // An application installed both for the user and for the system is listed twice, the user's
  // first, told apart by the flag.
  addFlatpaks(home / ".local/share/flatpak", true, flatpaks);
  addFlatpaks(systemInstallation, false, flatpaks);
  return flatpaks;
}

std::vector<DesktopEntry> flatpakLaunchers(std::string_view id, const std::vector<DesktopEntry>& launchers) {
  std::vector<DesktopEntry> found;
  for (const DesktopEntry& launcher : launchers) {
    // Either sign is enough: the X-Flatpak key, or a launcher file named after the id. An absent
    // key equals no id.
    if (launcher.flatpakId == id || launcher.appId() == id) found.push_back(launcher);
  }
  return found;
}

std::set<std::string> installedDebianPackages(const fs::path& root) {
  std::set<std::string> packages;
  std::error_code error;
  const auto status = readRegularFile(root / "var/lib/dpkg/status", error, kMaxStatusSize);
  // An unreadable status file gives the same answer as one without packages: an empty set.
  if (!status) return packages;
  std::string_view text = *status;
  while (!text.empty()) {
    // A blank line separates stanzas. The last one may have none after it, so both the end and the
    // cut are held to the text's size; without that, remove_prefix could run past the end.
    const std::size_t end = std::min(text.find("\n\n"), text.size());
    addIfInstalled(text.substr(0, end), packages);
    text.remove_prefix(std::min(end + 2, text.size()));
  }
  return packages;
}

std::map<fs::path, std::vector<std::string>> debianPackagesOwning(const fs::path& root,
                                                                  const std::vector<fs::path>& files) {
  // Maps the standardized spelling, which is compared with the lists, back to the path the caller
  // gave, which keys the result. Of two files with the same standardized path, only the first is
  // kept.
  std::map<std::string, fs::path, std::less<>> wanted;
  for (const fs::path& file : files) wanted.emplace(standardized(file).native(), file);
  std::map<fs::path, std::vector<std::string>> owners;
  for (const fs::path& list : sortedChildren(root / "var/lib/dpkg/info")) {
    if (list.extension() != ".list") continue;
    std::error_code error;
    const auto text = readRegularFile(list, error, kMaxListSize);
    if (!text) continue;
    // Packages of several architectures name their lists "<package>:<arch>.list".
    const std::string stem = list.stem().string();
    // "libc6:amd64.list" has the stem "libc6:amd64" and gives "libc6"; a name without a colon is
    // kept whole.
    const std::string package = stem.substr(0, stem.find(':'));
    forEachLine(*text, [&](std::string_view line) {
      // A whole line must equal the path. A file named in several lists gets every such package,
      // and a file in none has no entry in the result.
      if (const auto found = wanted.find(line); found != wanted.end()) owners[found->second].push_back(package);
      return true;
    });
  }
  return owners;
}

bool isAppImage(const fs::path& file) {
  struct stat st {};
  // lstat does not follow links, so a link to an AppImage is not one itself. One execute bit is
  // enough, whether the owner's, the group's or that of others.
  return lowercaseExtension(file) == "appimage" && ::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
}

std::vector<DesktopEntry> appImageLaunchers(const fs::path& appImage, const std::vector<DesktopEntry>& launchers) {
  const fs::path wanted = standardized(appImage);
  const auto startsIt = [&](const fs::path& program) {
    // A bare program name cannot be tied to a place without a search of PATH, so only absolute
    // paths can match. Both sides are standardized so they are compared in the same form.
    return program.is_absolute() && standardized(program) == wanted;
  };
  std::vector<DesktopEntry> found;
  for (const DesktopEntry& launcher : launchers) {
    // TryExec is checked as well, so a launcher whose Exec starts something else first, such as a
    // wrapper, is still found.
    if (startsIt(launcher.program) || (launcher.tryExec && startsIt(*launcher.tryExec))) found.push_back(launcher);
  }
  return found;
}

}  // namespace tidemark
