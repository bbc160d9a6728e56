/*
 * Chooses the four XDG base folders of a home. The home is standardized once, and each variable's
 * value is then tested against it. Looking a folder up by variable name later reads the stored
 * results, not the environment.
 */
#include "platform/xdg_dirs.h"

#include <cstdlib>

#include "platform/paths.h"

namespace tidemark {

std::optional<std::string> processEnvironment(const char* name) {
  const char* value = std::getenv(name);
  // A null pointer must not reach the std::string constructor; a variable set to nothing still
  // comes back as an empty string.
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

namespace {
std::filesystem::path baseFolder(const EnvironmentLookup& environment, const char* variable,
                                 const std::filesystem::path& home, const char* fallback) {
  const std::optional<std::string> value = environment ? environment(variable) : std::nullopt;
  // The emptiness test has to precede front(). With home /home/u, a cache variable of /var/cache
  // gives /home/u/.cache.
  if (!value || value->empty() || value->front() != '/' || !isInside(*value, home)) return home / fallback;
  return standardized(*value);
}
}  // namespace

XdgDirs XdgDirs::resolve(const std::filesystem::path& home, const EnvironmentLookup& environment) {
  const std::filesystem::path h = standardized(home);
  return {baseFolder(environment, "XDG_CACHE_HOME", h, ".cache"),
          baseFolder(environment, "XDG_CONFIG_HOME", h, ".config"),
          baseFolder(environment, "XDG_DATA_HOME", h, ".local/share"),
          baseFolder(environment, "XDG_STATE_HOME", h, ".local/state")};
}

std::optional<std::filesystem::path> XdgDirs::folderOf(std::string_view variable) const {
  if (variable == "XDG_CACHE_HOME") return cacheHome;
  if (variable == "XDG_CONFIG_HOME") return configHome;
  if (variable == "XDG_DATA_HOME") return dataHome;
  if (variable == "XDG_STATE_HOME") return stateHome;
  return std::nullopt;
}

}  // namespace tidemark
