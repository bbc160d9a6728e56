// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <filesystem>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

#include "platform/env/xdg_dirs.h"
#include "rules/cleanup_item.h"
#include "software/name_claims.h"

namespace tidemark {

class WorkPool;

// Folders in a Linux home that nothing installed or running claims any more:
// the settings, data and state folders of removed apps, and the data of
// Flatpaks no longer installed. Cache folders are left to the cache rules.
struct UnclaimedAppData {
  std::filesystem::path home;
  XdgDirs xdg;  // an empty folder means its default below the home
  NameClaims isClaimed;
  std::set<std::string> excludedNames = {};  // lower-cased; never offered
  std::chrono::system_clock::time_point now = std::chrono::system_clock::now();
  // Anything in a folder changed more recently than this keeps it off the list.
  std::chrono::hours quietPeriod = std::chrono::days(30);

  // Each unclaimed, quiet, real folder of ~/.config, ~/.local/share,
  // ~/.local/state and ~/.var/app (links, other devices and hidden names left
  // out), measured, as an appLeftover of its own name, with the place, the
  // reason and the day it last changed as its detail. Unsorted.
  std::vector<CleanupItem> find(std::stop_token stop, WorkPool* pool = nullptr) const;
};

// The newest modification time of a folder and everything below it, links
// not followed; absent when the walk meets another file system or cannot
// open the folder, or when `stop` ends it early: such a folder is never
// called quiet. The walk ends at the first item newer than `newerThan`.
std::optional<std::chrono::system_clock::time_point> newestChange(const std::filesystem::path& folder,
                                                                  std::chrono::system_clock::time_point newerThan,
                                                                  std::stop_token stop);

}  // namespace tidemark
