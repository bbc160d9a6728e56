// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tidemark {

// The Steam installations of a home: $XDG_DATA_HOME/Steam (`dataHome`),
// the ~/.steam links and Debian's ~/.steam/debian-installation, and the
// Steam Flatpak's own home.
std::vector<std::filesystem::path> steamInstallations(const std::filesystem::path& home,
                                                      const std::filesystem::path& dataHome);

// The libraries of one installation: itself, and every "path" its
// steamapps/libraryfolders.vdf (or the older config/libraryfolders.vdf)
// lists.
std::vector<std::filesystem::path> steamLibraries(const std::filesystem::path& installation);

// The "name" and "installdir" of each game a library holds, from its
// steamapps/appmanifest_*.acf files. A game has no launcher of its own, so
// these are what keeps its saves (~/.local/share/Terraria) claimed.
std::vector<std::string> steamGameNames(const std::filesystem::path& library);

// Every game's names in every library of every installation of the home.
std::vector<std::string> installedSteamGames(const std::filesystem::path& home, const std::filesystem::path& dataHome);

}  // namespace tidemark
