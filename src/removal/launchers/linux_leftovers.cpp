// SPDX-License-Identifier: GPL-3.0-or-later
#include "removal/launchers/linux_leftovers.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tidemark {

namespace fs = std::filesystem;

namespace {

// How a child's name turns into the app name it may be.
struct Place {
  std::string_view folder;  // below the home; "" for the home itself
  std::string_view prefix;  // taken off the front ("." for ~/.<name>)
  std::string_view suffix;  // taken off the end (".desktop"…)
};

constexpr std::array<Place, 5> kDataPlaces = {{
    {".config", "", ""},
    {".local/share", "", ""},
    {".cache", "", ""},
    {".local/state", "", ""},
    {"", ".", ""},
}};
constexpr std::array<Place, 2> kEntryPlaces = {{
    {".config/autostart", "", ".desktop"},
    {".config/systemd/user", "", ".service"},
}};
// Kept apart from the entry places because it is searched after the icons, which sets its position
// in the results.
constexpr Place kMimePackages = {".local/share/mime/packages", "", ".xml"};

bool isLink(const fs::path& path) {
  std::error_code ec;
  return fs::is_symlink(fs::symlink_status(path, ec));
}

// True when `relative` below `home` is a folder reached through no link.
bool isRealFolder(const fs::path& home, const fs::path& relative) {
  // Checks each step on the way: for ".local/share", first ".local", then ".local/share". The home
  // itself may be a link, and an empty `relative` tests just the home.
  fs::path at = home;
  for (const fs::path& part : relative) {
    at /= part;
    if (isLink(at)) return false;
  }
  std::error_code ec;
  return fs::is_directory(fs::symlink_status(at, ec));
}

// Direct children of a real folder, sorted by name; links left out.
std::vector<fs::path> realChildren(const fs::path& home, const fs::path& relative) {
  std::vector<fs::path> children;
  if (!isRealFolder(home, relative)) return children;
  std::error_code ec;
  // An error ends the listing without throwing, and the children read so far are kept.
  for (fs::directory_iterator it(home / relative, ec), end; !ec && it != end; it.increment(ec)) {
    if (!isLink(it->path())) children.push_back(it->path());
  }
  // A directory is listed in no particular order; sorting makes the result the same on every run.
  std::sort(children.begin(), children.end());
  return children;
}

// The app name a child stands for in `place`, when it has the place's shape.
std::optional<std::string> nameIn(const Place& place, const fs::path& child) {
  // Must stay a named string, because `name` is a view into it.
  const std::string filename = child.filename().string();
  std::string_view name = filename;
  if (!name.starts_with(place.prefix) || !name.ends_with(place.suffix)) return std::nullopt;
  name.remove_prefix(place.prefix.size());
  // Refuses a name with nothing left between prefix and suffix, and keeps `remove_suffix` within
  // bounds. For ".desktop", ".desktop" is 8 against 8 and is refused, while "foo.desktop" is 11
  // against 8 and gives "foo".
  if (name.size() <= place.suffix.size()) return std::nullopt;
  name.remove_suffix(place.suffix.size());
  return std::string(name);
}

// Gathers the results of several searches in call order. It keeps references to its arguments, so
// it must not outlive them.
class Finder {
 public:
  Finder(const fs::path& home, const AppNames& names, const ClaimsIndex& claims)
      : home_(home), names_(names), claims_(claims) {}

  void byName(const Place& place) {
    for (const fs::path& child : realChildren(home_, place.folder)) {
      const auto name = nameIn(place, child);
      if (name) offer(child, *name, names_.match(*name));
    }
  }

  void flatpakData() {
    for (const fs::path& child : realChildren(home_, ".var/app")) {
      const std::string name = child.filename().string();
      const auto match = names_.match(name);
      // These folders are named by app id, so a match by name alone is not enough here.
      if (match == NameMatch::exactId) offer(child, name, match);
    }
  }

  void icons() {
    for (const fs::path& size : realChildren(home_, ".local/share/icons/hicolor")) {
      const fs::path apps = fs::path(".local/share/icons/hicolor") / size.filename() / "apps";
      for (const fs::path& child : realChildren(home_, apps)) {
        const std::string name = child.stem().string();
        // Matched as an icon name, with the extension taken off; a file without an extension is
        // passed over.
        if (child.has_extension()) offer(child, name, names_.match(name, NameSource::icon));
      }
    }
  }

  // Moves the results out, so it is called last.
  std::vector<LinuxLeftover> take() { return std::move(found_); }

 private:
  // The one place where results are added, so claims are checked for every kind of place. Another
  // app's claim on the name drops even an exact match.
  void offer(const fs::path& url, const std::string& name, std::optional<NameMatch> match) {
    if (!match || claims_.blocks(name)) return;
    found_.push_back({url, *match == NameMatch::nameOnly});
  }

  const fs::path& home_;
  const AppNames& names_;
  const ClaimsIndex& claims_;
  std::vector<LinuxLeftover> found_;
};

}  // namespace

std::vector<LinuxLeftover> findLinuxLeftovers(const fs::path& home, const AppNames& names, const ClaimsIndex& claims) {
  Finder finder(home, names, claims);
  for (const Place& place : kDataPlaces) finder.byName(place);
  finder.flatpakData();
  for (const Place& place : kEntryPlaces) finder.byName(place);
  finder.icons();
  finder.byName(kMimePackages);
  return finder.take();
}

}  // namespace tidemark
