// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/home_layout.h"

#include <sys/stat.h>

#include "platform/fs/mount_points.h"
#include "platform/fs/paths.h"
#include "rules/home_mounts.h"

// The front ends translate the platform's texts with the English wording as
// the key; Qt's marker shows them to lupdate. The core includes no Qt header,
// so it spells the marker as Qt does.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

namespace tidemark {

// Decides whether a home folder is treated as a macOS or a Linux one and builds the matching
// HomeLayout: its texts, folders and safety rules. chooseLayout settles the kind, and
// makeHomeLayout turns it into a layout. For Linux the XDG folders are resolved first, because the
// safety rules and the guarded mounts are both derived from them. The mount table is read once
// when the layout is built and again on each call of currentSafety, which refreshes a copy and
// leaves the layout as it was.
std::string_view toString(LayoutKind kind) { return kind == LayoutKind::macosHome ? "macos" : "linux"; }

// Accepts exactly the words toString writes, in lower case. Any other text is absent, not a
// default, so the caller can tell an unknown word from a choice.
std::optional<LayoutKind> layoutKindFromString(std::string_view text) {
  if (text == "macos") return LayoutKind::macosHome;
  if (text == "linux") return LayoutKind::linuxHome;
  return std::nullopt;
}

// Wording for people, kept apart from toString so that changing it does not affect what
// layoutKindFromString can read.
std::string_view displayName(LayoutKind kind) { return kind == LayoutKind::macosHome ? "macOS" : "Linux"; }

namespace {
bool isFolder(const std::filesystem::path& path) {
  struct stat st {};
  // stat follows symbolic links, so a link to a folder counts as one. Any failure, such as a
  // missing path or a parent that may not be searched, counts as no folder.
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
}  // namespace

bool looksLikeMacosHome(const std::filesystem::path& home, const EnvironmentLookup& environment) {
  const std::filesystem::path library = standardized(home) / "Library";
  // Both folders must exist; a lone "Library" folder with other contents is not enough.
  if (!isFolder(library / "Preferences") || !isFolder(library / "Caches")) return false;
  const XdgDirs xdg = XdgDirs::resolve(standardized(home), environment);
  // A single existing XDG folder, for example ~/.config, is enough to answer no. The folders are
  // resolved through the environment, so moved ones are looked for where they really are.
  return !isFolder(xdg.cacheHome) && !isFolder(xdg.configHome) && !isFolder(xdg.dataHome);
}

LayoutChoice chooseLayout(const std::filesystem::path& home, std::optional<LayoutKind> option,
                          std::optional<LayoutKind> stored, const EnvironmentLookup& environment) {
  // An option wins over a stored setting, and that over the system's default. The last member
  // stays false for the first two, which are returned without looking at the disk.
  if (option) return {*option, LayoutSource::option, false};
  if (stored) return {*stored, LayoutSource::storedSetting, false};
  return {kSystemLayout, LayoutSource::system, looksLikeMacosHome(home, environment)};
}

PlatformTexts HomeLayout::macosTexts() {
  // The texts are matched to the members of PlatformTexts by position, so their order here and in
  // linuxTexts must stay the same. Each English sentence is also its translation key: rewording
  // one loses its translations until they are updated too. The marker needs a literal to be found
  // by lupdate, and %1 must survive any rewording.
  return {QT_TRANSLATE_NOOP("Tidemark", "Your Mac is already tidy!"),
          QT_TRANSLATE_NOOP("Tidemark", "Skipped to keep your Mac safe."),
          QT_TRANSLATE_NOOP("Tidemark", "This location is protected to keep your Mac safe."),
          QT_TRANSLATE_NOOP("Tidemark", "Show in Finder"),
          QT_TRANSLATE_NOOP("Tidemark", "Free up space on your Mac safely, in a few clicks."),
          QT_TRANSLATE_NOOP("Tidemark", "Your files never leave your Mac."),
          QT_TRANSLATE_NOOP("Tidemark", "The app and the files it left behind on your Mac."),
          QT_TRANSLATE_NOOP(
              "Tidemark",
              "%1 follows your Mac's language. To choose another language for this app only, open System Settings "
              "\u203a General \u203a Language & Region \u203a Applications."),
          QT_TRANSLATE_NOOP("Tidemark", "macOS didn't allow this. Giving Full Disk Access may help."),
          QT_TRANSLATE_NOOP("Tidemark", "Menu Bar"),
          QT_TRANSLATE_NOOP("Tidemark", "Show icon in the menu bar"),
          QT_TRANSLATE_NOOP("Tidemark", "Show free space next to the icon")};
}

PlatformTexts HomeLayout::linuxTexts() {
  // The same twelve positions as in macosTexts. The ninth and the last are null because Linux has
  // no counterpart to the Full Disk Access hint or to the free space next to the icon, so code
  // that shows these must test for null.
  return {
      QT_TRANSLATE_NOOP("Tidemark", "Your computer is already tidy!"),
      QT_TRANSLATE_NOOP("Tidemark", "Skipped to keep your computer safe."),
      QT_TRANSLATE_NOOP("Tidemark", "This location is protected to keep your computer safe."),
      QT_TRANSLATE_NOOP("Tidemark", "Show in Files"),
      QT_TRANSLATE_NOOP("Tidemark", "Free up space on your computer safely, in a few clicks."),
      QT_TRANSLATE_NOOP("Tidemark", "Your files never leave your computer."),
      QT_TRANSLATE_NOOP("Tidemark", "The app and the files it left behind on your computer."),
      QT_TRANSLATE_NOOP("Tidemark", "%1 follows the language of your desktop session (LANGUAGE, LC_MESSAGES or LANG)."),
      nullptr,
      QT_TRANSLATE_NOOP("Tidemark", "Tray"),
      QT_TRANSLATE_NOOP("Tidemark", "Show icon in the tray"),
      nullptr};
}

// The default member values are the macOS layout. linuxDesktop starts from the same defaults and
// therefore has to set every member that differs on Linux; a new member needs the same thought.
HomeLayout HomeLayout::macos() { return {}; }

namespace {
// The folders strictly inside which every mount is guarded: the cache and
// settings folders.
std::vector<std::filesystem::path> sealedFolders(const std::filesystem::path& home, const XdgDirs& xdg) {
  // The usual folders stay in the list even when the XDG variables point elsewhere. When nothing
  // was moved, the same folder simply appears twice.
  return {home / ".cache", home / ".config", xdg.cacheHome, xdg.configHome};
}

// Replaces only the two mount lists and touches no other rule, so it can be run again on finished
// rules, as currentSafety does.
void setMounts(SafetyRules& rules, const std::filesystem::path& home, const XdgDirs& xdg,
               const std::filesystem::path& mountInfo) {
  HomeMounts mounts = homeMounts(home, sealedFolders(home, xdg), mountTable(mountInfo));
  rules.guardedMounts = std::move(mounts.guarded);
  rules.userVolumes = std::move(mounts.volumes);
}

// Key stores, browser and Flatpak data, state that should persist, and the
// settings folder: only the cache folders inside it may go. Of the files
// directly in the home, only the X session's logs.
SafetyRules linuxSafetyRules(const std::filesystem::path& home, const XdgDirs& xdg,
                             const std::filesystem::path& mountInfo) {
  // Chromium's and Electron's caches (and VS Code's own) by the names they
  // have wherever an app keeps them; never "Service Worker" itself, whose
  // Database holds sites' registrations.
  const std::vector<std::string> cacheFolders = {"Cache",
                                                 "Code Cache",
                                                 "GPUCache",
                                                 "ShaderCache",
                                                 "GrShaderCache",
                                                 "CacheStorage",
                                                 "ScriptCache",
                                                 "DawnGraphiteCache",
                                                 "DawnWebGPUCache",
                                                 "GraphiteDawnCache",
                                                 "component_crx_cache",
                                                 "extensions_crx_cache",
                                                 "Crash Reports",
                                                 "CachedData",
                                                 "CachedExtensionVSIXs",
                                                 "CachedProfilesData",
                                                 "logs",
                                                 "Crashpad"};
  // Inside a Flatpak app's own home: its cache folder, the Electron and
  // Telegram caches in its settings and data, and the Steam Flatpak's caches.
  std::vector<std::string> flatpakOpenPaths = {".var/app/*/cache",
                                               ".var/app/*/data/TelegramDesktop/tdata/user_data/cache",
                                               ".var/app/*/data/TelegramDesktop/tdata/user_data/media_cache"};
  for (const char* name : {"Cache", "Code Cache", "GPUCache"}) {
    flatpakOpenPaths.push_back(std::string(".var/app/*/config/*/") + name);
  }
  // Only these folders of Steam's data are opened, each by its full path. Its other folders, such
  // as the rest of "steamapps", stay closed.
  for (const char* steam : {"steamapps/shadercache", "steamapps/temp", "appcache/httpcache", "appcache/librarycache",
                            "config/htmlcache", "depotcache", "logs", "dumps"}) {
    flatpakOpenPaths.push_back(std::string(".var/app/com.valvesoftware.Steam/.local/share/Steam/") + steam);
  }
  SafetyRules rules;
  // Each place is a folder relative to the home, followed by the folder names left open inside it
  // and then by the full patterns left open. The empty braces for ".var/app" are needed: they keep
  // the patterns out of the list of names. A place with neither list has nothing open.
  rules.places = {{".ssh"},
                  {".gnupg"},
                  {".pki"},
                  {".mozilla"},
                  {".thunderbird"},
                  {".var/app", {}, flatpakOpenPaths},
                  {".local/share/keyrings"},
                  {".local/share/flatpak"},
                  {".local/state"},
                  {".config", cacheFolders}};
  // Moved XDG folders keep the same protection.
  const auto protectMoved = [&](const std::filesystem::path& folder, std::vector<std::string> open = {}) {
    // Places are relative to the home, so settings moved to /home/u/conf in the home /home/u
    // become "conf". A folder that yields no relative path cannot be stated this way and is left
    // out. One that was not moved repeats an entry from the list above, with the same names open.
    const std::string relative = relativePath(folder, home);
    if (!relative.empty()) rules.places.push_back({relative, std::move(open)});
  };
  // The moved settings folder needs the same open names as ".config", or the caches inside it
  // could no longer be cleaned.
  protectMoved(xdg.configHome, cacheFolders);
  protectMoved(xdg.stateHome);
  // Only these two folders of the data folder are closed, not the data folder as a whole.
  protectMoved(xdg.dataHome / "keyrings");
  protectMoved(xdg.dataHome / "flatpak");
  // An app's own settings, data, state and Flatpak data, its autostart entry
  // and user units go with it when it is removed; nothing deeper.
  const auto leftoverFolders = {xdg.configHome,
                                xdg.dataHome,
                                xdg.stateHome,
                                home / ".var/app",
                                xdg.configHome / "autostart",
                                xdg.configHome / "systemd/user"};
  // These go through the same conversion as the places, so a folder without a path relative to the
  // home is not listed.
  for (const auto& folder : leftoverFolders) {
    const std::string relative = relativePath(folder, home);
    if (!relative.empty()) rules.leftoverFolders.push_back(relative);
  }
  rules.sameDeviceOnly = true;
  setMounts(rules, home, xdg, mountInfo);
  rules.homeFiles = {".xsession-errors", ".xsession-errors.old"};
  return rules;
}
}  // namespace

HomeLayout HomeLayout::linuxDesktop(const std::filesystem::path& home, const EnvironmentLookup& environment,
                                    const std::filesystem::path& mountInfo) {
  HomeLayout layout;
  layout.kind = LayoutKind::linuxHome;
  layout.catalogueFile = "rules-linux.json";
  layout.trash = TrashKind::freedesktop;
  layout.xdg = XdgDirs::resolve(home, environment);
  // Must follow the line that resolves layout.xdg, since the rules name the moved folders. The
  // home is standardized here because the rules compare other folders with it.
  layout.safety = linuxSafetyRules(standardized(home), layout.xdg, mountInfo);
  // Kept so that currentSafety can read the same table again later.
  layout.mountInfo = mountInfo;
  layout.runningApps = RunningAppKey::processName;
  layout.apps = AppFormat::launchers;
  layout.asksFullDiskAccess = false;
  layout.hasSystemSettings = false;
  layout.zeroBytes = ZeroBytes::counted;
  layout.texts = linuxTexts();
  return layout;
}

HomeLayout makeHomeLayout(LayoutKind kind, const std::filesystem::path& home, const EnvironmentLookup& environment) {
  // The macOS layout depends on neither the home nor the environment; both are used for Linux
  // only.
  return kind == LayoutKind::macosHome ? HomeLayout::macos() : HomeLayout::linuxDesktop(home, environment);
}

SafetyRules HomeLayout::currentSafety(const std::filesystem::path& home) const {
  SafetyRules rules = safety;
  // Mounts can come and go after the layout was built, so callers that are about to act should ask
  // here and not use `safety` directly. With no mount table path the rules are returned as they
  // were built.
  if (!mountInfo.empty()) setMounts(rules, standardized(home), xdg, mountInfo);
  return rules;
}

}  // namespace tidemark
