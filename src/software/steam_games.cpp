// SPDX-License-Identifier: GPL-3.0-or-later
#include "software/steam_games.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "platform/fs/folder_entries.h"
#include "platform/fs/regular_file.h"
#include "software/key_values.h"

namespace tidemark {

namespace fs = std::filesystem;

namespace {

// Steam's files are small; anything larger is not one of them.
constexpr std::size_t kMaxFileSize = 4 * 1024 * 1024;
// More libraries than anyone mounts: a damaged file cannot make the scan read without end.
constexpr std::size_t kMaxLibraries = 64;

// The one top-level block of a Steam file ("libraryfolders", "AppState").
std::optional<KeyValues> readTopBlock(const fs::path& file, std::string_view key) {
  std::error_code error;
  const auto text = readRegularFile(file, error, kMaxFileSize);
  if (!text) return std::nullopt;
  auto entries = parseKeyValues(*text);
  if (!entries) return std::nullopt;
  // The entries are wrapped in a nameless block so that child() can search the top level with its
  // case rule.
  KeyValues whole{"", std::nullopt, std::move(*entries)};
  const KeyValues* top = whole.child(key);
  if (top == nullptr || top->value) return std::nullopt;
  // Returns a copy, because `top` points into `whole`, which ends here.
  return *top;
}

// The unsigned char matters: std::isdigit is undefined for negative values, which a plain char can
// hold for non-ASCII bytes.
bool isAllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// A library entry: { "path" "…" } today, "1" "/path" in files before 2021.
std::optional<fs::path> libraryPath(const KeyValues& entry) {
  if (entry.value) {
    // Only numbered keys name a library: "1" "/mnt/games" gives /mnt/games, while a string under
    // any other key is passed over.
    if (isAllDigits(entry.key)) return fs::path(*entry.value);
    return std::nullopt;
  }
  if (const auto path = entry.text("path")) return fs::path(*path);
  return std::nullopt;
}

}  // namespace

// These are candidates only. None is checked for existence here, and several may be links to one
// folder; installedSteamGames sorts both out.
std::vector<fs::path> steamInstallations(const fs::path& home, const fs::path& dataHome) {
  return {dataHome / "Steam",
          home / ".steam/steam",
          home / ".steam/root",
          home / ".steam/debian-installation",
          home / ".var/app/com.valvesoftware.Steam/.local/share/Steam",
          home / ".var/app/com.valvesoftware.Steam/data/Steam"};
}

std::vector<fs::path> steamLibraries(const fs::path& installation) {
  // The installation comes first and stays in the list even when neither file can be read.
  std::vector<fs::path> libraries = {installation};
  for (const char* file : {"steamapps/libraryfolders.vdf", "config/libraryfolders.vdf"}) {
    const auto folders = readTopBlock(installation / file, "libraryfolders");
    if (!folders) continue;
    for (const KeyValues& entry : folders->children) {
      const auto path = libraryPath(entry);
      // Relative paths are dropped, as they would depend on the working directory. The limit
      // counts the installation, so at most 63 listed paths are added, duplicates included.
      if (path && path->is_absolute() && libraries.size() < kMaxLibraries) libraries.push_back(*path);
    }
  }
  return libraries;
}

std::vector<std::string> steamGameNames(const fs::path& library) {
  std::vector<std::string> names;
  const fs::path apps = library / "steamapps";
  for (const std::string& file : entryNames(apps)) {
    if (!file.starts_with("appmanifest_") || !file.ends_with(".acf")) continue;
    const auto app = readTopBlock(apps / file, "AppState");
    if (!app) continue;
    for (const char* key : {"name", "installdir"}) {
      // A game gives two names, one or none, as its manifest has them; equal names are not merged.
      if (const auto name = app->text(key); name && !name->empty()) names.emplace_back(*name);
    }
  }
  return names;
}

std::vector<std::string> installedSteamGames(const fs::path& home, const fs::path& dataHome) {
  std::set<fs::path> seen;  // the ~/.steam links lead to an installation listed already
  std::vector<std::string> names;
  for (const fs::path& installation : steamInstallations(home, dataHome)) {
    for (const fs::path& library : steamLibraries(installation)) {
      std::error_code ec;
      // Resolves links, so that one library reached by several paths compares equal. It fails for
      // a path that does not exist, which is then skipped without an exception.
      const fs::path real = fs::canonical(library, ec);
      // The insertion comes before the size check, so the limit holds across all installations:
      // the 64th distinct library is still read, the 65th makes the size 65 and is skipped, as is
      // everything after it.
      if (ec || !seen.insert(real).second || seen.size() > kMaxLibraries) continue;
      std::vector<std::string> more = steamGameNames(real);
      names.insert(names.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
  }
  return names;
}

}  // namespace tidemark
