// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/flatpak_app_caches.h"

#include <algorithm>

#include "format/text_case.h"
#include "platform/fs/paths.h"

namespace tidemark {

namespace fs = std::filesystem;

// Both paths are standardized first, so that they compare in the same form.
std::optional<std::string> flatpakAppOf(const fs::path& place, const fs::path& home) {
  const fs::path apps = standardized(home) / ".var/app";
  const fs::path item = standardized(place);
  if (!isInside(item, apps) || item == apps) return std::nullopt;
  // Only the first component below the apps folder counts, however deep the place lies:
  // ~/.var/app/org.example.Editor/cache/tmp gives "org.example.Editor".
  return fs::path(relativePath(item, apps)).begin()->string();
}

FlatpakPlaces flatpakPlaces(const std::vector<fs::path>& places, const fs::path& home,
                            const std::set<std::string>& running) {
  FlatpakPlaces found;
  for (const fs::path& place : places) {
    const std::optional<std::string> app = flatpakAppOf(place, home);
    if (!app) continue;
    // `running` holds lower-cased ids, so the lookup lowers the folder's name, while the id
    // reported below keeps its own case.
    if (!running.contains(lowercased(*app))) {
      found.open.push_back(place);
    } else if (std::find(found.runningApps.begin(), found.runningApps.end(), *app) == found.runningApps.end()) {
      // Two places of one running app reach this branch twice, but the search above lets its id in
      // once.
      found.runningApps.push_back(*app);
    }
  }
  return found;
}

}  // namespace tidemark
