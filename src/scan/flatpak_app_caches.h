// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tidemark {

// The Flatpak app whose own home (~/.var/app/<id>) holds `place`: its id as
// the folder is named, absent when `place` lies in none.
std::optional<std::string> flatpakAppOf(const std::filesystem::path& place, const std::filesystem::path& home);

// What a rule over Flatpak apps' homes looks at: the places of apps that do
// not run, and the ids of those that do (each once, in the order found),
// whose places are left alone. `running` holds lower-cased ids.
struct FlatpakPlaces {
  std::vector<std::filesystem::path> open;
  std::vector<std::string> runningApps;
};
FlatpakPlaces flatpakPlaces(const std::vector<std::filesystem::path>& places, const std::filesystem::path& home,
                            const std::set<std::string>& running);

}  // namespace tidemark
