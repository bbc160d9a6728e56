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

// The XDG base folders of a home: the variable when it holds an absolute
// path inside the home, otherwise the default below the home (~/.cache,
// ~/.config, ~/.local/share, ~/.local/state). Relative values are ignored, as
// the XDG Base Directory rules ask; folders outside the home are
// ignored too, since nothing outside it is ever removed (and another --home
// must not lead to the caller's own folders).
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
