// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/env/xdg_dirs.h"

#include <cstdlib>
#include <utility>

#include "platform/fs/paths.h"

namespace tidemark {

// The value is copied because a later change to the environment may invalidate the pointer getenv
// returns. A variable set to nothing comes back as an empty string, not as absent.
std::optional<std::string> processEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

namespace {
constexpr std::pair<std::string_view, const char*> kDefaults[] = {{"XDG_CACHE_HOME", ".cache"},
                                                                  {"XDG_CONFIG_HOME", ".config"},
                                                                  {"XDG_DATA_HOME", ".local/share"},
                                                                  {"XDG_STATE_HOME", ".local/state"}};

// Another home (another user's, a copy) keeps its folders inside itself
// whatever the caller's variables say.
bool isOwnHome(const EnvironmentLookup& environment, const std::filesystem::path& home) {
  // With HOME unset or empty no home counts as the user's own, and xdgBaseFolder then uses the
  // defaults alone.
  const std::optional<std::string> own = environment("HOME");
  return own && !own->empty() && standardized(*own) == standardized(home);
}
}  // namespace

std::filesystem::path xdgBaseFolder(const EnvironmentLookup& environment, const char* variable,
                                    const std::filesystem::path& home) {
  // An empty lookup function is tested first, since calling one throws; passing none is thus a way
  // to ask for the defaults. With HOME=/home/a and XDG_DATA_HOME=/data, the home /home/a gives
  // /data but /home/b gives /home/b/.local/share.
  const std::optional<std::string> value =
      environment && isOwnHome(environment, home) ? environment(variable) : std::nullopt;
  if (value && !value->empty() && value->front() == '/') return standardized(*value);
  for (const auto& [name, fallback] : kDefaults) {
    // The name is a string_view, so this compares the text and not two pointers.
    if (name == variable) return standardized(home) / fallback;
  }
  return {};
}

XdgDirs XdgDirs::resolve(const std::filesystem::path& home, const EnvironmentLookup& environment) {
  // The values fill the fields in the order they are declared. All four have the same type, so a
  // swapped pair would still compile and silently mix up the folders.
  return {xdgBaseFolder(environment, "XDG_CACHE_HOME", home), xdgBaseFolder(environment, "XDG_CONFIG_HOME", home),
          xdgBaseFolder(environment, "XDG_DATA_HOME", home), xdgBaseFolder(environment, "XDG_STATE_HOME", home)};
}

// Names must match exactly, in capitals and without a dollar sign.
std::optional<std::filesystem::path> XdgDirs::folderOf(std::string_view variable) const {
  if (variable == "XDG_CACHE_HOME") return cacheHome;
  if (variable == "XDG_CONFIG_HOME") return configHome;
  if (variable == "XDG_DATA_HOME") return dataHome;
  if (variable == "XDG_STATE_HOME") return stateHome;
  return std::nullopt;
}

}  // namespace tidemark
