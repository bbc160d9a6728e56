// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/apps/desktop_entry.h"

namespace tidemark {

// A name compared the way leftover folders are matched: Unicode
// lower-cased, with "-", "_" and " " all made "-". Nothing else is folded.
std::string foldedName(std::string_view name);

// A program that runs some other app (env, sh, flatpak, python…): its name
// says nothing about the app, and its processes are not the app's.
bool isRunnerProgram(std::string_view programName);

// Where a name of an app came from.
enum class NameSource {
  desktopId,   // the launcher's id without ".desktop"
  flatpakId,   // X-Flatpak, or the installed Flatpak's folder name
  idLastPart,  // "Gedit" of "org.gnome.Gedit"
  exec,        // the base name of the program Exec runs
  wmClass,     // StartupWMClass
  icon,        // an Icon given by name, not by path
  package,     // the Debian package owning the launcher
  appImage,    // what an AppImage calls itself, or its file name without version
};

struct AppName {
  std::string text;
  NameSource source = NameSource::desktopId;

  // An id that says which app it is: the desktop-file id or the Flatpak id,
  // dotted or not ("gimp.desktop" is the launcher of gimp, as
  // "org.gimp.GIMP" is). Still a whole-name match, and what another
  // installed program claims or many programs share is never offered.
  bool isExactId() const;
  bool operator==(const AppName&) const = default;
};

// How a path component matched an app.
enum class NameMatch { exactId, nameOnly };

// The names an app may have left its folders under, in the order given.
class AppNames {
 public:
  AppNames() = default;
  explicit AppNames(std::vector<AppName> names);

  // From a launcher, the Flatpak it belongs to and the package owning it.
  static AppNames of(const DesktopEntry& launcher, const std::optional<std::string>& package = std::nullopt);

  const std::vector<AppName>& all() const { return names_; }
  // How `component` (a whole file name) matches: an exact id when it is
  // one of the exact ids, by name only when it is any other of the names.
  std::optional<NameMatch> match(std::string_view component) const;
  // The same, when `component` is a name from `source` (an icon file is
  // matched by the Icon name alone, then rated as above).
  std::optional<NameMatch> match(std::string_view component, NameSource source) const;

 private:
  std::vector<AppName> names_;
  std::vector<std::string> folded_;  // foldedName of each name
};

}  // namespace tidemark
