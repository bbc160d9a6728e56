// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tidemark {

// Reads one environment variable; absent when unset.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// The process's own environment.
std::optional<std::string> processEnvironment(const char* name);

// The folder of one XDG base variable ("XDG_DATA_HOME") for `home`, the one
// rule every part of the program follows: the variable when it holds an
// absolute path and `home` is the user's own ($HOME), otherwise the default
// below `home` (~/.cache, ~/.config, ~/.local/share, ~/.local/state); empty
// for any other variable. Relative values are ignored, as the XDG Base Directory rules
// ask; another --home never leads to the caller's own folders. A folder
// outside the home may be looked at, but nothing outside it is ever removed.
std::filesystem::path xdgBaseFolder(const EnvironmentLookup& environment, const char* variable,
                                    const std::filesystem::path& home);

// The four XDG base folders of a home, each by xdgBaseFolder.
struct XdgDirs {
  std::filesystem::path cacheHome;
  std::filesystem::path configHome;
  std::filesystem::path dataHome;
  std::filesystem::path stateHome;

  static XdgDirs resolve(const std::filesystem::path& home, const EnvironmentLookup& environment);

  // "$XDG_CACHE_HOME" and the other three variable names to their folder;
  // absent for any other name.
  std::optional<std::filesystem::path> folderOf(std::string_view variable) const;
};

}  // namespace tidemark
