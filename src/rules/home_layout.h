// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "format/byte_count.h"
#include "platform/env/xdg_dirs.h"
#include "platform/trash/trash_kind.h"
#include "rules/safety_rules.h"

namespace tidemark {

// The two home layouts the program knows: a macOS home (~/Library, ~/.Trash)
// and a FreeDesktop one (XDG folders, the shared Trash).
enum class LayoutKind { macosHome, linuxHome };

// The system's own layout: the one used when nobody asks for another.
inline constexpr LayoutKind kSystemLayout = LayoutKind::linuxHome;

// "macos" and "linux", as --layout takes them.
std::string_view toString(LayoutKind kind);
std::optional<LayoutKind> layoutKindFromString(std::string_view text);

// "macOS" and "Linux", as the front ends name the layouts.
std::string_view displayName(LayoutKind kind);

// Who asked for the layout in use.
enum class LayoutSource {
  option,         // --layout
  storedSetting,  // the desktop program's settings
  system,         // nobody: the system's own
};

struct LayoutChoice {
  LayoutKind kind = kSystemLayout;
  LayoutSource source = LayoutSource::system;
  // Nobody asked, and the home looks like a macOS home: the front ends say so
  // and how to read it as one.
  bool homeLooksLikeMacos = false;
};

// A home as a Mac leaves it: a Library folder with Preferences and Caches,
// and none of the XDG cache, settings and data folders.
bool looksLikeMacosHome(const std::filesystem::path& home, const EnvironmentLookup& environment = processEnvironment);

// The one place a layout is chosen: the option, else the stored choice, else
// the system's own. What a home holds never switches it: a stray ~/Library on
// Linux would send every cleanup to a ~/.Trash no file manager shows.
LayoutChoice chooseLayout(const std::filesystem::path& home, std::optional<LayoutKind> option,
                          std::optional<LayoutKind> stored = std::nullopt,
                          const EnvironmentLookup& environment = processEnvironment);

// How a running app is named when a rule leaves its data alone while it runs.
enum class RunningAppKey {
  bundleIdentifier,  // "com.example.editor", from the .app bundle
  processName,       // "chromium", the executable's name
};

// What a dropped or chosen app is: an .app bundle, or a launcher (.desktop
// file), an AppImage or a user Flatpak with its removal per kind.
enum class AppFormat { bundles, launchers };

// The English texts that name the platform; the front ends translate them
// with the English text as the key.
struct PlatformTexts {
  const char* alreadyTidy;
  const char* keptSafe;           // an item the safety rules refused
  const char* protectedLocation;  // a dropped item in a protected place
  const char* showInFileManager;
  const char* promise;  // the onboarding's first line
  const char* filesStayHere;
  const char* appLeftBehind;    // the drop review's subtitle
  const char* languageFollows;  // %1: the program's name
  // A refused move; null where the item itself tells why (see refusalCause).
  const char* notPermitted;
  const char* traySection;  // the settings' section for the status icon
  const char* showTrayIcon;
  // Null where the desktop shows the icon alone (an XEmbed or SNI tray has
  // no text beside it), so the choice would do nothing.
  const char* showFreeSpace;
};

// Everything that differs between the two layouts. Code asks the layout; a
// default-made layout is the macOS one.
struct HomeLayout {
  LayoutKind kind = LayoutKind::macosHome;
  // The catalogue in the resources folder.
  std::string catalogueFile = "rules.json";
  TrashKind trash = TrashKind::homeFolder;
  SafetyRules safety;
  // Where "$XDG_CACHE_HOME" and the others in rule paths lead; an empty
  // folder means the default below the home.
  XdgDirs xdg;
  RunningAppKey runningApps = RunningAppKey::bundleIdentifier;
  AppFormat apps = AppFormat::bundles;
  // macOS only: the Full Disk Access permission (probe, banner, onboarding
  // page) and links into System Settings.
  bool asksFullDiskAccess = true;
  bool hasSystemSettings = true;
  PlatformTexts texts = macosTexts();
  ZeroBytes zeroBytes = ZeroBytes::zeroKB;
  // Where the mounts inside the home are read from; empty where the safety
  // rules do not look at mounts (a macOS home).
  std::filesystem::path mountInfo;

  // The safety rules with the mounts inside `home` as they are now: a program
  // that runs for days sees file systems mounted and unmounted meanwhile.
  SafetyRules currentSafety(const std::filesystem::path& home) const;

  static HomeLayout macos();
  // `environment` answers the XDG variables; `mountInfo` lists the mounts.
  static HomeLayout linuxDesktop(const std::filesystem::path& home,
                                 const EnvironmentLookup& environment = processEnvironment,
                                 const std::filesystem::path& mountInfo = "/proc/self/mountinfo");
  static PlatformTexts macosTexts();
  static PlatformTexts linuxTexts();
};

// The layout of `kind` for `home`.
HomeLayout makeHomeLayout(LayoutKind kind, const std::filesystem::path& home,
                          const EnvironmentLookup& environment = processEnvironment);

}  // namespace tidemark
