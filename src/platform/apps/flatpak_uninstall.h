// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tidemark {

// A Flatpak application id as Flatpak itself accepts one: at most 255
// bytes, three or more dot-separated parts of ASCII letters, digits, "_"
// (and "-" in the last part), no part empty or starting with a digit. It
// can never read as an option or a path.
bool isFlatpakId(std::string_view id);

// A user Flatpak to uninstall, as the review named it.
struct FlatpakRemoval {
  std::string id;
  std::string name;

  bool operator==(const FlatpakRemoval&) const = default;
};

// How one `flatpak uninstall` went.
struct FlatpakUninstall {
  std::string id;
  std::string name;  // the app's name as the review showed it
  bool succeeded = false;
  std::string message;  // why it failed: flatpak's own words, or why it could not run

  bool operator==(const FlatpakUninstall&) const = default;
};

// Removes user-installed Flatpaks.
class FlatpakUninstaller {
 public:
  virtual ~FlatpakUninstaller() = default;
  // Uninstalls `id` from the user's installation; blocks until done.
  virtual FlatpakUninstall uninstall(const std::string& id, const std::string& name) const = 0;
};

// Runs `flatpak uninstall --user --noninteractive <id>` (no shell), the
// flatpak program found on `searchPath` (a $PATH value). Refuses an id that
// is not a Flatpak id without running anything.
class FlatpakCommand : public FlatpakUninstaller {
 public:
  explicit FlatpakCommand(std::string searchPath);
  // The process's $PATH.
  static FlatpakCommand fromEnvironment();

  FlatpakUninstall uninstall(const std::string& id, const std::string& name) const override;

 private:
  std::string searchPath_;
};

}  // namespace tidemark
