// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tidemark::test {

// A Linux home with installed apps of every kind, beside a small system
// root (its own usr/share, var/lib/dpkg, var/lib/flatpak, snap launchers)
// and a bin folder holding a `flatpak` stand-in that writes its arguments,
// one a line, to flatpakArguments() and succeeds.
//  - notes: a launcher of the user's (~/.local/share/applications/notes.desktop)
//  - Zap: an AppImage in ~/Applications with an integration launcher and icon
//  - org.example.Paint: a user Flatpak with its exported launcher and ~/.var/app data
//  - gimp: a Debian package's launcher; org.example.Chat: a system Flatpak;
//    firefox: a snap
//  - suite-writer and suite-calc: two launchers sharing ~/.config/suite
struct LinuxAppsHome {
  std::filesystem::path root;  // holds home/, system/ and bin/

  explicit LinuxAppsHome(std::filesystem::path root);

  std::filesystem::path home() const { return root / "home"; }
  std::filesystem::path system() const { return root / "system"; }
  std::filesystem::path bin() const { return root / "bin"; }
  std::filesystem::path flatpakArguments() const { return root / "flatpak-arguments"; }
  // $XDG_DATA_DIRS for the fixture: the system's and the Flatpaks' data folders.
  std::string dataDirs() const;
  // The environment a program on this home sees: XDG_DATA_DIRS as above,
  // PATH the bin folder, nothing else set.
  std::optional<std::string> variable(const char* name) const;
  // The user's data folder, then dataDirs().
  std::vector<std::filesystem::path> dataFolders() const;

  std::filesystem::path notesLauncher() const { return home() / ".local/share/applications/notes.desktop"; }
  std::filesystem::path zapAppImage() const { return home() / "Applications/Zap-1.0-x86_64.AppImage"; }
  std::filesystem::path zapLauncher() const {
    return home() / ".local/share/applications/appimagekit_1234-Zap.desktop";
  }
  std::filesystem::path zapIcon() const {
    return home() / ".local/share/icons/hicolor/256x256/apps/appimagekit_1234_zap.png";
  }
  std::filesystem::path paintFolder() const { return home() / ".local/share/flatpak/app/org.example.Paint"; }
  std::filesystem::path paintLauncher() const {
    return home() / ".local/share/flatpak/exports/share/applications/org.example.Paint.desktop";
  }
  std::filesystem::path gimpLauncher() const { return system() / "usr/share/applications/gimp.desktop"; }
  std::filesystem::path chatLauncher() const {
    return system() / "var/lib/flatpak/exports/share/applications/org.example.Chat.desktop";
  }
  std::filesystem::path firefoxLauncher() const {
    return system() / "var/lib/snapd/desktop/applications/firefox_firefox.desktop";
  }
  std::filesystem::path writerLauncher() const { return home() / ".local/share/applications/suite-writer.desktop"; }
};

}  // namespace tidemark::test
