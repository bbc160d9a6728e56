// SPDX-License-Identifier: GPL-3.0-or-later
#include "software/steam_games.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/temp_home.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// Checks how Steam's libraries are found and which names their manifests give, on small trees in a
// temporary folder. writeManifest() puts one game's manifest into a library's steamapps folder,
// under the file name the reader looks for. The first test covers only the listing of libraries;
// the second goes on from the listed libraries to the manifests in them.
void writeManifest(const fs::path& library, const std::string& id, const std::string& name,
                   const std::string& installdir) {
  test::writeText(library / ("steamapps/appmanifest_" + id + ".acf"),
                  "\"AppState\"\n{\n\t\"appid\"\t\t\"" + id + "\"\n\t\"name\"\t\t\"" + name +
                      "\"\n\t\"installdir\"\t\t\"" + installdir + "\"\n}\n");
}

// Libraries as Steam lists them today ({"path"}) and before 2021 ("1" "/path").
TEST(SteamGames, EveryLibraryOfEitherListing) {
  test::TempDir dir;
  const fs::path steam = dir / "Steam";
  test::writeText(
      steam / "steamapps/libraryfolders.vdf",
      "\"libraryfolders\" { \"0\" { \"path\" \"" + steam.string() +
          "\" \"apps\" { \"1\" \"2\" } }"
          " \"1\" { \"path\" \"/mnt/games\" } \"contentstatsid\" \"-123\" \"2\" { \"path\" \"relative\" } }");
  test::writeText(steam / "config/libraryfolders.vdf",
                  "\"LibraryFolders\" { \"TimeNextStatsReport\" \"1\" \"1\" \"/media/old\" }");
  // The installation itself comes first and then again as entry "0", so this list may hold
  // repeats. The relative path is left out, and so are "contentstatsid" and "TimeNextStatsReport",
  // whose values are not absolute paths. The listing in steamapps is read before the one in
  // config.
  EXPECT_THAT(steamLibraries(steam), ElementsAre(steam, steam, "/mnt/games", "/media/old"));
}

TEST(SteamGames, NamesAndInstallFoldersOfEveryManifest) {
  test::TempDir dir;
  const fs::path home = dir / "home";
  const fs::path data = home / ".local/share";
  const fs::path other = dir / "disk/SteamLibrary";
  test::writeText(data / "Steam/steamapps/libraryfolders.vdf",
                  "\"libraryfolders\" { \"0\" { \"path\" \"" + (data / "Steam").string() + "\" } \"1\" { \"path\" \"" +
                      other.string() + "\" } }");
  writeManifest(data / "Steam", "105600", "Terraria", "Terraria");
  writeManifest(other, "413150", "Stardew Valley", "Stardew Valley");
  test::writeText(other / "steamapps/appmanifest_9.acf", "\"AppState\" { \"name\" ");  // cut short: nothing
  test::writeText(other / "steamapps/appmanifest_8.txt", "\"AppState\" { \"name\" \"Not A Manifest\" }");
  // ~/.steam/steam leads to the same installation: each game is read once.
  test::makeLink(home / ".steam/steam", data / "Steam");
  // Each game gives two strings, its name and its install folder, which are equal here. "Terraria"
  // twice is therefore one reading; a second one through the link or through entry "0" would make
  // it four. The order is left open.
  EXPECT_THAT(installedSteamGames(home, data),
              UnorderedElementsAre("Terraria", "Terraria", "Stardew Valley", "Stardew Valley"));
}

}  // namespace
}  // namespace tidemark
