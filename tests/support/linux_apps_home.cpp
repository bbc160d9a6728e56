// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/linux_apps_home.h"

#include "support/temp_home.h"

namespace tidemark::test {

namespace fs = std::filesystem;

namespace {

// Writes a small tree of installed apps to disk and reports the search paths that lead to it. The
// constructor does all the writing, through three small helpers, and takes its paths from the
// accessors in the header, so a test asking for a launcher gets the very path that was written.
// The lookups below touch no files; they only build strings and paths from root.
void launcher(const fs::path& file, const std::string& keys) {
  writeText(file, "[Desktop Entry]\nType=Application\n" + keys);
}

void executable(const fs::path& file, const std::string& text) {
  writeText(file, text);
  // Replaces the whole mode, giving 0700: the owner may run it, group and others get nothing.
  fs::permissions(file, fs::perms::owner_all);
}

void folderWithFile(const fs::path& folder) { writeText(folder / "data", "data"); }

}  // namespace

// root is set before the body runs, which matters because home(), system() and bin() all derive
// from it.
LinuxAppsHome::LinuxAppsHome(fs::path rootFolder) : root(std::move(rootFolder)) {
  const fs::path h = home();
  fs::create_directories(h / "Documents");

  // The command and the launcher's file name differ on purpose here: the settings folder matches
  // "notes", the cache folder matches "notes-app".
  launcher(notesLauncher(), "Name=Notes\nName[de]=Notizen\nExec=notes-app %F\nIcon=notes\n");
  folderWithFile(h / ".config/notes");
  folderWithFile(h / ".cache/notes-app");

  executable(zapAppImage(), "not really an AppImage");
  launcher(zapLauncher(), "Name=Zap\nExec=" + zapAppImage().string() +
                              " %U\nIcon=appimagekit_1234_zap\nStartupWMClass=Zap\nX-AppImage-Version=1.0\n");
  writeText(zapIcon(), "png");
  folderWithFile(h / ".config/Zap");

  folderWithFile(paintFolder() / "current/active/files");
  launcher(paintLauncher(),
           "Name=Paint\nExec=/usr/bin/flatpak run --branch=stable org.example.Paint\n"
           "Icon=org.example.Paint\nX-Flatpak=org.example.Paint\n");
  folderWithFile(h / ".var/app/org.example.Paint");

  launcher(gimpLauncher(), "Name=GNU Image Manipulation Program\nExec=gimp-2.10 %U\nIcon=gimp\n");
  writeText(system() / "var/lib/dpkg/status", "Package: gimp\nStatus: install ok installed\nVersion: 2.10\n\n");
  // The list names the launcher by its full path below root, so a lookup of gimpLauncher() finds
  // gimp as its owner.
  writeText(system() / "var/lib/dpkg/info/gimp.list", "/.\n/usr/share/applications\n" + gimpLauncher().string() + "\n");
  folderWithFile(h / ".config/gimp");

  folderWithFile(system() / "var/lib/flatpak/app/org.example.Chat/current");
  launcher(chatLauncher(), "Name=Chat\nExec=/usr/bin/flatpak run org.example.Chat\nX-Flatpak=org.example.Chat\n");
  folderWithFile(h / ".var/app/org.example.Chat");

  launcher(firefoxLauncher(), "Name=Firefox\nExec=/snap/bin/firefox %u\nX-SnapInstanceName=firefox\n");

  // Both launchers run the same command, so .config/suite belongs to neither alone.
  launcher(writerLauncher(), "Name=Suite Writer\nExec=suite --writer\n");
  launcher(h / ".local/share/applications/suite-calc.desktop", "Name=Suite Calc\nExec=suite --calc\n");
  folderWithFile(h / ".config/suite");

  // Each run overwrites the file, so it holds the last call only: "flatpak uninstall x" leaves the
  // two lines "uninstall" and "x".
  executable(bin() / "flatpak", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + flatpakArguments().string() + "'\n");
}

std::string LinuxAppsHome::dataDirs() const {
  return (system() / "usr/share").string() + ":" + (home() / ".local/share/flatpak/exports/share").string() + ":" +
         (system() / "var/lib/flatpak/exports/share").string() + ":" + (system() / "var/lib/snapd/desktop").string();
}

// Anything but these two names comes back as nullopt, meaning unset rather than empty.
std::optional<std::string> LinuxAppsHome::variable(const char* name) const {
  const std::string_view wanted = name;
  if (wanted == "XDG_DATA_DIRS") return dataDirs();
  if (wanted == "PATH") return bin().string();
  return std::nullopt;
}

// Spells out the dataDirs() order again after the user's folder, so a change to one belongs in
// both.
std::vector<fs::path> LinuxAppsHome::dataFolders() const {
  return {home() / ".local/share", system() / "usr/share", home() / ".local/share/flatpak/exports/share",
          system() / "var/lib/flatpak/exports/share", system() / "var/lib/snapd/desktop"};
}

}  // namespace tidemark::test
