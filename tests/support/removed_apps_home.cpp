// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/removed_apps_home.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>

#include "support/temp_home.h"

namespace tidemark::test {

namespace fs = std::filesystem;

namespace {

// Lays out on disk a home where some app folders have lost their owner and others are still
// claimed. offered() and kept() hold the expected outcome of each folder, and build() walks both
// lists to create the folders before it adds the launchers, package records, commands and links
// that back the kept ones. The evidence lies partly in the home and partly in the system, commands
// and games folders beside it. Ageing comes after that, and the files meant to look recent are
// written last, so the order inside build() matters.
constexpr const char* kGone = "No installed app uses this folder";

// Name is the file name without its last extension, so org.example.TmorphanSysapp.desktop gets the
// name org.example.TmorphanSysapp. An existing file is replaced.
void writeLauncher(const fs::path& file, const std::string& exec) {
  writeText(file, "[Desktop Entry]\nType=Application\nName=" + file.stem().string() + "\nExec=" + exec + "\n");
}

// Sets access and modification time alike, in whole seconds. A link gets the new times itself; its
// target keeps its own.
void setAge(const fs::path& path, int days) {
  const auto then = std::chrono::system_clock::now() - std::chrono::days(days);
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(then.time_since_epoch()).count();
  const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

}  // namespace

// symlink_status keeps a link passed as `path` from being walked, and the iterator does not enter
// linked folders by default. What a link points to therefore keeps its age unless it is aged by a
// call of its own.
void ageTree(const fs::path& path, int days) {
  std::error_code ec;
  if (fs::is_directory(fs::symlink_status(path, ec))) {
    for (fs::recursive_directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
      setAge(it->path(), days);
    }
  }
  setAge(path, days);
}

// The other paths are default member initialisers built from root, which works because root is
// declared first and so is initialised before them.
RemovedAppsHome::RemovedAppsHome(const fs::path& folder) : root(folder) {}

// Some of these still have traces: build() leaves launchers for the tryexec-gone and exec-gone
// folders, and a dpkg record for tmorphan-gone. zzdbvdata is the counterpart of ZzdbvData in
// kept(): in lower case it has no word boundary after zzdbv.
std::vector<RemovedAppsHome::Folder> RemovedAppsHome::offered() {
  return {{".config/tmorphan-gone", kGone},
          {".local/share/tmorphan-gone-data", kGone},
          {".local/state/tmorphan-gone-state", kGone},
          {".var/app/org.example.TmorphanGone", "Flatpak org.example.TmorphanGone is no longer installed"},
          {".config/tmorphan-tryexec-gone", kGone},
          {".config/tmorphan-exec-gone", kGone},
          {".local/share/zzdbvdata", kGone}};
}

// The entry for kRunningProgram needs help from the caller: build() makes its settings folder but
// starts no process.
std::vector<RemovedAppsHome::Folder> RemovedAppsHome::kept() {
  return {{".config/tmorphan-userapp", "the Exec of a launcher in ~/.local/share/applications"},
          {".local/share/TmorphanSysapp", "the last part of a system launcher's id (XDG_DATA_DIRS)"},
          {".config/TmorphanVendor", "the vendor part of a system launcher's id"},
          {".config/tmorphan-pkgtool", "an installed Debian package"},
          {".config/tmorphanlib-2.0", "the Debian package libtmorphanlib3, versions and lib aside"},
          {".config/tmorphan-cli", "a command on PATH"},
          {".config/tmorphan-rusttool", "a command in ~/.cargo/bin, which PATH lacks"},
          {".local/share/tmorphan-venvs", "where a link in ~/.local/bin leads"},
          {".config/Tmorphan-Player", "an AppImage in ~/Applications"},
          {std::string(".config/") + kRunningProgram, "a running program"},
          {".var/app/org.example.TmorphanKept", "a Flatpak installed for the user"},
          {".var/app/org.example.TmorphanSystem", "a Flatpak installed for the system"},
          {".config/tmorphan-tryexec-found", "a launcher whose TryExec program is on PATH"},
          {".local/share/ZzdbvData", "a launcher's id (zzdbv-ce) joined by a word in camel case"},
          {".local/share/Zyx Quest", "a Steam game's name, in a library libraryfolders.vdf lists"},
          {".config/ZyxQuestFiles", "that Steam game's installdir"},
          {".local/share/QwvSaga", "a Steam game in the installation's own library"},
          {".local/share/Celeste", "the save folder of a known game"},
          {".config/gtk-3.0", "a folder many programs share"},
          {".config/Slack", "named in the rule's excludeNames"},
          {".config/tmorphan-fresh", "changed within 30 days"},
          {".local/share/tmorphan-touched", "a file in it changed within 30 days"},
          {".config/tmorphan-link", "a link"},
          {".config/tmorphan-file", "a file, not a folder"},
          {".var/app/tmorphan-notanid", "not a Flatpak id"},
          {".cache/tmorphan-gone-cache", "a cache folder, offered by the cache rules"}};
}

void RemovedAppsHome::build() const {
  for (const auto& folders : {offered(), kept()}) {
    for (const Folder& folder : folders) makeFile(home / folder.path / "settings.ini", 8192);
  }
  // The loop above made real folders at both paths. They must go first, since a link cannot be
  // created over an existing folder and a folder cannot be opened for writing as a file.
  fs::remove_all(home / ".config/tmorphan-link");
  fs::remove_all(home / ".config/tmorphan-file");
  makeFile(root / "elsewhere/tmorphan-link/settings.ini", 8192);
  makeLink(home / ".config/tmorphan-link", root / "elsewhere/tmorphan-link");
  makeFile(home / ".config/tmorphan-file", 8192);

  writeLauncher(home / ".local/share/applications/tmorphan-userapp.desktop", "tmorphan-userapp %U");
  // The last part of this id gives TmorphanSysapp. In the next one the vendor part is
  // tmorphan-vendor, which equals the folder name TmorphanVendor only with case and hyphen set
  // aside.
  writeLauncher(dataDirs / "applications/org.example.TmorphanSysapp.desktop", "/usr/bin/sysapp");
  writeLauncher(dataDirs / "applications/org.tmorphan-vendor.Editor.desktop", "/usr/bin/editor");
  makeFile(system / "usr/bin/sysapp", 4096);
  makeFile(system / "usr/bin/editor", 4096);
  // Launchers left behind by removed apps, and one whose TryExec is a command.
  writeLauncher(home / ".local/share/applications/tmorphan-tryexec-gone.desktop", "tmorphan-tryexec-gone");
  // writeText truncates, so the launcher's text is read back and written again with the extra key.
  // The text already ends in a newline, which puts TryExec on a line of its own.
  writeText(home / ".local/share/applications/tmorphan-tryexec-gone.desktop",
            readText(home / ".local/share/applications/tmorphan-tryexec-gone.desktop") +
                "TryExec=/opt/tmorphan-tryexec-gone/run\n");
  writeLauncher(home / ".local/share/applications/tmorphan-exec-gone.desktop", "/opt/tmorphan-exec-gone/run %U");
  writeLauncher(home / ".local/share/applications/tmorphan-tryexec-found.desktop", "tmorphan-cli --found");
  writeText(home / ".local/share/applications/tmorphan-tryexec-found.desktop",
            readText(home / ".local/share/applications/tmorphan-tryexec-found.desktop") + "TryExec=tmorphan-cli\n");
  writeLauncher(home / ".local/share/applications/zzdbv-ce.desktop", "zzdbv-ce");
  // Steam's own library and a second one on another disk.
  writeText(home / ".local/share/Steam/steamapps/libraryfolders.vdf",
            "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + (home / ".local/share/Steam").string() +
                "\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" + (root / "games").string() + "\"\n\t}\n}\n");
  writeText(home / ".local/share/Steam/steamapps/appmanifest_20.acf",
            "\"AppState\"\n{\n\t\"appid\"\t\t\"20\"\n\t\"name\"\t\t\"Qwv Saga\"\n\t\"installdir\"\t\t\"QwvSaga\"\n}\n");
  // Name and installdir differ on purpose here, so each claims its own folder: "Zyx Quest" in
  // .local/share and ZyxQuestFiles in .config.
  writeText(root / "games/steamapps/appmanifest_10.acf",
            "\"AppState\"\n{\n\t\"appid\"\t\t\"10\"\n\t\"name\"\t\t\"Zyx Quest\"\n"
            "\t\"installdir\"\t\t\"ZyxQuestFiles\"\n}\n");
  // The last record is a package removed with its configuration left behind, so it must not count
  // as installed and tmorphan-gone stays offered. libtmorphanlib3 without lib and 3 is
  // tmorphanlib, as is tmorphanlib-2.0 without its version.
  writeText(system / "var/lib/dpkg/status",
            "Package: tmorphan-pkgtool\nStatus: install ok installed\n\n"
            "Package: libtmorphanlib3\nStatus: install ok installed\n\n"
            "Package: tmorphan-gone\nStatus: deinstall ok config-files\n");
  makeFile(commands / "tmorphan-cli", 4096);
  // makeFile creates files with mode 0644 at most, so the execute bit a command on PATH needs is
  // set here.
  fs::permissions(commands / "tmorphan-cli", fs::perms::owner_all);
  makeFile(home / "Applications/Tmorphan-Player-1.2-x86_64.AppImage", 4096);
  makeFile(home / ".cargo/bin/tmorphan-rusttool", 4096);
  makeFile(home / ".local/share/tmorphan-venvs/tool/bin/tool", 4096);
  makeLink(home / ".local/bin/tool", home / ".local/share/tmorphan-venvs/tool/bin/tool");
  fs::create_directories(home / ".local/share/flatpak/app/org.example.TmorphanKept/current");
  fs::create_directories(system / "var/lib/flatpak/app/org.example.TmorphanSystem/current");
  fs::create_directories(programs);

  // Has to follow every write above, because creating an entry also renews the modification time
  // of its folder.
  ageTree(home, 60);
  ageTree(root / "elsewhere", 60);
  // Fresh: just written, and an old folder with one new file.
  makeFile(home / ".config/tmorphan-fresh/new.ini", 4096);
  const fs::path touched = home / ".local/share/tmorphan-touched";
  makeFile(touched / "deep/new.db", 4096);
  // Creating new.db made both folders look new as well. Setting them back leaves the file as the
  // only recent thing, so folder times alone would wrongly suggest that nothing changed.
  setAge(touched / "deep", 60);
  setAge(touched, 60);
}

}  // namespace tidemark::test
