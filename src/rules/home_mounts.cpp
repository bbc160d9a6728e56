// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/home_mounts.h"

#include <algorithm>

#include "platform/fs/paths.h"

namespace tidemark {

namespace fs = std::filesystem;

namespace {

// A whole local disk or a tmpfs, not seen anywhere else in the table: what a
// user mounts at ~/Downloads or ~/Media. A device seen twice is a bind
// mount (or a second view) of a place that also lives elsewhere.
bool isUserVolume(const MountEntry& mount, const std::vector<MountEntry>& table) {
  if (!isLocalWholeVolume(mount)) return false;
  return std::count_if(table.begin(), table.end(), [&](const MountEntry& m) { return m.device == mount.device; }) == 1;
}

bool liesIn(const fs::path& point, const std::vector<fs::path>& folders) {
  return std::any_of(folders.begin(), folders.end(), [&](const fs::path& folder) { return isInside(point, folder); });
}

}  // namespace

HomeMounts homeMounts(const fs::path& home, const std::vector<fs::path>& sealed, const std::vector<MountEntry>& table) {
  HomeMounts mounts;
  for (const MountEntry& mount : table) {
    if (!isInside(mount.point, home)) continue;
    const fs::path point = standardized(mount.point);
    const bool volume = isUserVolume(mount, table) && !liesIn(point, sealed);
    (volume ? mounts.volumes : mounts.guarded).push_back(point);
  }
  return mounts;
}

}  // namespace tidemark
