// SPDX-License-Identifier: GPL-3.0-or-later
#include "software/app_data_claims.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <memory>

#include "format/text_case.h"
#include "platform/apps/installed_apps.h"
#include "platform/fs/folder_entries.h"
#include "software/app_names.h"
#include "software/steam_games.h"

namespace tidemark {

namespace fs = std::filesystem;

namespace {

// The system's own folders whose entries are named after the programs and
// libraries installed (relative to the system root).
constexpr std::string_view kSystemFolders[] = {
    "etc", "etc/xdg", "usr/share", "usr/local/share", "usr/lib", "usr/local/lib", "usr/libexec", "opt", "usr/lib64"};
// Where a user keeps programs of their own in the home: a desktop session's
// PATH often lacks what only the shell's startup files add.
constexpr std::string_view kHomeProgramFolders[] = {".local/bin",
                                                    "bin",
                                                    ".local/opt",
                                                    ".local/lib",
                                                    "opt",
                                                    "Applications",
                                                    "AppImages",
                                                    "Apps",
                                                    ".cargo/bin",
                                                    "go/bin",
                                                    ".npm-global/bin",
                                                    ".yarn/bin",
                                                    ".deno/bin",
                                                    ".bun/bin",
                                                    ".pyenv/shims",
                                                    ".rbenv/shims",
                                                    ".dotnet/tools",
                                                    ".krew/bin",
                                                    ".nix-profile/bin",
                                                    ".linuxbrew/bin",
                                                    "google-cloud-sdk/bin",
                                                    ".local/share/pnpm"};
// The same for every installed version ("~/.nvm/versions/node/v20/bin").
constexpr std::string_view kHomeVersionedPrograms[][2] = {{".nvm/versions/node", "bin"},
                                                          {".sdkman/candidates", "current/bin"}};
// Program folders of the system beside PATH's.
constexpr std::string_view kSystemProgramFolders[] = {"snap/bin", "home/linuxbrew/.linuxbrew/bin"};
// Where AppImages are often run from as downloaded.
constexpr std::string_view kHomeAppImageFolders[] = {"Downloads", "Desktop"};

// The absolute entries of a ":"-separated variable, or `fallback` when unset.
std::vector<fs::path> pathList(const EnvironmentLookup& environment, const char* variable, std::string_view fallback) {
  const std::optional<std::string> value = environment ? environment(variable) : std::nullopt;
  const std::string text = value && !value->empty() ? *value : std::string(fallback);
  std::vector<fs::path> folders;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(':', start), text.size());
    const fs::path folder = text.substr(start, end - start);
    if (folder.is_absolute()) folders.push_back(folder);
    start = end + 1;
  }
  return folders;
}

// "/usr/lib" below the system root.
fs::path underRoot(const fs::path& root, const fs::path& path) { return root / path.relative_path(); }

// A file's name and each beginning of it that ends before a "-", "_" or
// "." ("Player-1.2-x86_64.AppImage" also gives "Player" and "Player-1.2").
void claimFileName(AppDataClaims& claims, const std::string& name) {
  claims.claim(name);
  for (std::size_t end = name.find_first_of("-_."); end != std::string::npos;
       end = name.find_first_of("-_.", end + 1)) {
    claims.claim(std::string_view(name).substr(0, end));
  }
}

// A program given by its path is on disk when the path, or the same path
// below the system root, leads to a file.
bool isProgramFile(const fs::path& program, const fs::path& systemRoot) {
  std::error_code ec;
  return fs::is_regular_file(program, ec) || fs::is_regular_file(underRoot(systemRoot, program), ec);
}

// The desktop hides a launcher whose TryExec program is missing, and one
// whose Exec names a program file that is gone cannot start: the app it
// stood for is removed, so it claims nothing.
bool runsNothing(const DesktopEntry& launcher, const std::vector<fs::path>& programFolders,
                 const fs::path& systemRoot) {
  if (const std::string tryExec = launcher.tryExec.value_or(""); !tryExec.empty()) {
    if (tryExec.find('/') != std::string::npos) {
      if (!isProgramFile(tryExec, systemRoot)) return true;
    } else if (std::none_of(programFolders.begin(), programFolders.end(),
                            [&](const fs::path& folder) { return isProgramFile(folder / tryExec, systemRoot); })) {
      return true;
    }
  }
  return launcher.program.is_absolute() && !isProgramFile(launcher.program, systemRoot);
}

void claimLauncher(AppDataClaims& claims, const DesktopEntry& launcher) {
  const AppNames names = AppNames::of(launcher);
  for (const AppName& name : names.all()) claims.claim(name.text);
  // The folders the program lies in ("/opt/zoom/zoom") and what TryExec tests.
  for (const fs::path& program : {launcher.program, fs::path(launcher.tryExec.value_or(""))}) {
    for (const fs::path& part : program) claims.claim(part.string());
  }
}

}  // namespace

InstalledSoftware installedSoftware(const fs::path& home, const SoftwareSources& sources) {
  InstalledSoftware software;
  software.launchers = installedLaunchers(launcherDataFolders(home, sources.environment), "");
  software.flatpaks = installedFlatpaks(home, sources.flatpakSystemInstallation);
  software.debianPackages = installedDebianPackages(sources.systemRoot);
  const uid_t uid = sources.uid == static_cast<uid_t>(-1) ? ::getuid() : sources.uid;
  software.processes = listLinuxProcesses(sources.procRoot, uid);
  return software;
}

std::string looseNameKey(std::string_view name) {
  std::string key = foldedName(name);
  std::erase_if(key, [](char c) { return c == '-' || c == '.'; });
  while (!key.empty() && key.back() >= '0' && key.back() <= '9') key.pop_back();
  if (key.starts_with("lib") && key.size() > 3) key.erase(0, 3);
  return key;
}

AppDataClaims AppDataClaims::of(const InstalledSoftware& software) {
  AppDataClaims claims;
  claims.exact_ = ClaimsIndex::build(software, {});
  for (const DesktopEntry& launcher : software.launchers) claimLauncher(claims, launcher);
  for (const InstalledFlatpak& flatpak : software.flatpaks) claims.claim(flatpak.id);
  for (const std::string& package : software.debianPackages) claims.claim(package);
  for (const LinuxProcess& process : software.processes) {
    if (process.flatpakAppId) claims.claim(*process.flatpakAppId);
    for (const fs::path& part : process.executable) claims.claim(part.string());
  }
  return claims;
}

namespace {

// Where commands are found: PATH, the home's program folders and the system's others.
std::vector<fs::path> programFolders(const fs::path& home, const SoftwareSources& sources) {
  std::vector<fs::path> folders = pathList(sources.environment, "PATH", "/usr/local/bin:/usr/bin:/bin");
  for (std::string_view folder : kHomeProgramFolders) folders.push_back(home / folder);
  for (const auto& [parent, below] : kHomeVersionedPrograms) {
    for (const std::string& version : entryNames(home / parent)) folders.push_back(home / parent / version / below);
  }
  for (std::string_view folder : kSystemProgramFolders) folders.push_back(underRoot(sources.systemRoot, folder));
  return folders;
}

// Commands and the apps of the home: each name, and for a link (pipx,
// Poetry: ~/.local/bin/poetry -> ~/.local/share/pypoetry/venv/bin/poetry)
// the folders it leads into.
void claimPrograms(AppDataClaims& claims, const fs::path& home, const std::vector<fs::path>& folders) {
  for (const fs::path& folder : folders) {
    for (const std::string& name : entryNames(folder)) {
      claimFileName(claims, name);
      std::error_code ec;
      for (const fs::path& part : fs::read_symlink(folder / name, ec)) claims.claim(part.string());
    }
  }
  for (std::string_view folder : kHomeAppImageFolders) {
    for (const std::string& name : entryNames(home / folder)) {
      if (lowercased(name).ends_with(".appimage")) claimFileName(claims, name);
    }
  }
}

// Entries of the system's own folders, multiarch library folders
// ("usr/lib/x86_64-linux-gnu") and the XDG data and config folders.
void claimSystemFolders(AppDataClaims& claims, const SoftwareSources& sources) {
  std::vector<fs::path> system;
  for (std::string_view folder : kSystemFolders) system.push_back(underRoot(sources.systemRoot, folder));
  for (const std::string& name : entryNames(underRoot(sources.systemRoot, "usr/lib"))) {
    if (name.ends_with("-linux-gnu")) system.push_back(underRoot(sources.systemRoot, "usr/lib") / name);
  }
  for (const char* variable : {"XDG_DATA_DIRS", "XDG_CONFIG_DIRS"}) {
    for (const fs::path& folder : pathList(sources.environment, variable, "")) system.push_back(folder);
  }
  for (const fs::path& folder : system) {
    for (const std::string& name : entryNames(folder)) claimFileName(claims, name);
  }
}

// Flatpaks of the installations an administrator added beside the default
// one (/etc/flatpak/installations.d/*.conf, "Path=").
void claimOtherFlatpakInstallations(AppDataClaims& claims, const fs::path& home, const SoftwareSources& sources) {
  const fs::path configs = underRoot(sources.systemRoot, "etc/flatpak/installations.d");
  for (const std::string& name : entryNames(configs)) {
    std::ifstream config(configs / name);
    for (std::string line; std::getline(config, line);) {
      if (!line.starts_with("Path=")) continue;
      for (const InstalledFlatpak& flatpak : installedFlatpaks(home, underRoot(sources.systemRoot, line.substr(5)))) {
        claims.claim(flatpak.id);
      }
    }
  }
}

}  // namespace

AppDataClaims AppDataClaims::gather(const fs::path& home, const SoftwareSources& sources) {
  InstalledSoftware software = installedSoftware(home, sources);
  const std::vector<fs::path> folders = programFolders(home, sources);
  std::erase_if(software.launchers,
                [&](const DesktopEntry& launcher) { return runsNothing(launcher, folders, sources.systemRoot); });
  AppDataClaims claims = of(software);
  claimPrograms(claims, home, folders);
  claimSystemFolders(claims, sources);
  claimOtherFlatpakInstallations(claims, home, sources);
  // Games have no launcher; Steam's manifests say which are installed.
  for (const std::string& game : installedSteamGames(home, xdgBaseFolder(sources.environment, "XDG_DATA_HOME", home))) {
    claims.claim(game);
  }
  return claims;
}

namespace {

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The letters a name begins with, lower-cased ("dbeaver" of "dbeaver-ce").
std::string leadingWord(std::string_view name) {
  std::string word;
  for (const char c : name) {
    if (!isAsciiLetter(c)) break;
    word += asciiLower(c);
  }
  return word;
}

}  // namespace

void AppDataClaims::claim(std::string_view name) {
  if (std::string word = leadingWord(name); word.size() >= kMinimumPrefixLetters) prefixes_.insert(std::move(word));
  // The loose key covers the exact comparison; the index adds the shared names.
  const auto add = [this](std::string_view text) {
    if (std::string key = looseNameKey(text); !key.empty()) loose_.insert(std::move(key));
  };
  add(name);
  // The vendor or suite may name the folder: "QtProject" of
  // "org.qt-project.qtcreator", "libreoffice" of "libreoffice-writer".
  for (std::size_t start = 0, dot = 0; dot != std::string_view::npos && start < name.size(); start = dot + 1) {
    dot = name.find('.', start);
    const std::string_view part = name.substr(start, dot == std::string_view::npos ? name.npos : dot - start);
    add(part);
    add(part.substr(0, part.find_first_of("-_ ")));
  }
}

bool AppDataClaims::isClaimed(std::string_view name) const {
  return exact_.blocks(name) || loose_.contains(looseNameKey(name)) || isClaimedByPrefix(name);
}

// Only a word joined on in camel case ("Data" of "DBeaverData") makes a
// folder another form of a claimed name: "gnome-builder" is no more
// "gnome-calculator"'s than "tmorphan-gone" is "tmorphan-cli"'s.
bool AppDataClaims::isClaimedByPrefix(std::string_view name) const {
  std::string word;
  for (std::size_t i = 0; i < name.size() && isAsciiLetter(name[i]); ++i) {
    const bool joined = i > 0 && name[i - 1] >= 'a' && name[i - 1] <= 'z' && name[i] >= 'A' && name[i] <= 'Z';
    if (joined && word.size() >= kMinimumPrefixLetters && prefixes_.contains(word)) return true;
    word += asciiLower(name[i]);
  }
  return false;
}

NameClaims systemAppDataClaims(const fs::path& home, const SoftwareSources& sources) {
  auto claims = std::make_shared<const AppDataClaims>(AppDataClaims::gather(home, sources));
  return [claims](std::string_view name) { return claims->isClaimed(name); };
}

}  // namespace tidemark
