// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/env/xdg_dirs.h"
#include "software/claims_index.h"
#include "software/name_claims.h"

namespace tidemark {

// Where the software of this computer is read from; the real places unless
// a test points them elsewhere.
struct SoftwareSources {
  // XDG_DATA_HOME, XDG_DATA_DIRS, XDG_CONFIG_DIRS and PATH.
  EnvironmentLookup environment = processEnvironment;
  // dpkg's database and the system's own folders (/usr/share, /etc…) below it.
  std::filesystem::path systemRoot = "/";
  std::filesystem::path flatpakSystemInstallation = "/var/lib/flatpak";
  std::filesystem::path procRoot = "/proc";
  uid_t uid = static_cast<uid_t>(-1);  // -1: the process's own user
};

// Every launcher, Flatpak and Debian package installed for `home`, and every
// process of the user running now.
InstalledSoftware installedSoftware(const std::filesystem::path& home, const SoftwareSources& sources);

// The key a folder name and a claimed name are compared by when deciding
// that nothing uses a folder: foldedName without "-" and ".", without a
// trailing version number or a leading "lib" ("gtk-3.0" and "libgtk3" both
// give "gtk"). Looser than leftover matching on purpose: a wrong match here
// only keeps a folder off the list.
std::string looseNameKey(std::string_view name);

// Everything that keeps a folder of a Linux home from being called a removed
// app's: the claims of installed launchers (their ids, the parts of them,
// programs and icons), Flatpaks, Debian packages and running processes, as
// for app removal; commands on PATH and in the home's bin folders; AppImages
// and the apps in the home's app folders; the names the system's own folders
// use (/usr/share, /etc, /usr/lib…, the XDG data and config folders); and
// the names many programs share. A name is claimed when it equals one of
// them as leftovers are matched, or when its looseNameKey is that of one of
// them, of a dot-separated part of one, or of the first word of such a part;
// or when it is the leading letters of one (at least kMinimumPrefixLetters
// of them, in any case) with a word joined on in camel case: "dbeaver" of
// "dbeaver-ce" claims "DBeaverData", never "dbeavers" nor "dbeaver-data".
// Launchers whose TryExec or absolute Exec program is gone claim nothing,
// and the games Steam installed claim their names.
class AppDataClaims {
 public:
  static constexpr std::size_t kMinimumPrefixLetters = 5;

  static AppDataClaims gather(const std::filesystem::path& home, const SoftwareSources& sources);
  static AppDataClaims of(const InstalledSoftware& software);

  void claim(std::string_view name);
  bool isClaimed(std::string_view name) const;

 private:
  bool isClaimedByPrefix(std::string_view name) const;

  ClaimsIndex exact_;
  std::unordered_set<std::string> loose_;
  std::unordered_set<std::string> prefixes_;  // lower-cased leading letters of the claimed names
};

// A NameClaims of a fresh gather for `home`: what the scanner asks.
NameClaims systemAppDataClaims(const std::filesystem::path& home, const SoftwareSources& sources = {});

}  // namespace tidemark
