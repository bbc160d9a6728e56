// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/unclaimed_app_data.h"

#include <sys/stat.h>

#include <algorithm>

#include "format/date_text.h"
#include "format/text_case.h"
#include "rules/safety_rules.h"
#include "scan/item_detail.h"
#include "scan/item_walk.h"
#include "scan/tree_walk.h"

namespace tidemark {

namespace fs = std::filesystem;
using Clock = std::chrono::system_clock;

namespace {

// One folder searched, and why a child of it is offered.
struct Place {
  fs::path folder;
  bool flatpakData;  // ~/.var/app: children are Flatpak app ids
};

std::string reasonFor(const Place& place, const std::string& name) {
  if (place.flatpakData) return "Flatpak " + name + " is no longer installed";
  return "No installed app uses this folder";
}

// A Flatpak app id has at least three dot-separated parts.
bool looksLikeFlatpakId(std::string_view name) {
  // Two dots make three parts: "a.b.c" passes, "a.b" has too few dots, and "a.b." has two but
  // fails because its last part is empty.
  return std::count(name.begin(), name.end(), '.') >= 2 && !name.ends_with('.');
}

// Real folders directly in `folder` (not links), by name; none when the
// folder itself is a link.
std::vector<fs::path> realSubfolders(const fs::path& folder) {
  std::vector<fs::path> found;
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return found;
  std::error_code ec;
  // A folder that cannot be opened or read further ends the loop through the error code instead of
  // throwing, and what was found until then is still returned.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->symlink_status(ec).type() == fs::file_type::directory) found.push_back(it->path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace

std::optional<Clock::time_point> newestChange(const fs::path& folder, Clock::time_point newerThan,
                                              std::stop_token stop) {
  struct stat root {};
  if (::lstat(folder.c_str(), &root) != 0 || !S_ISDIR(root.st_mode)) return std::nullopt;
  // The walk does not yield its root, so the folder's own time is the starting value; an empty
  // folder is judged by it alone.
  Clock::time_point newest = timePointOf(root.st_mtim);
  bool foreign = false;
  std::stop_source early;
  // The walk runs on a stop source of its own, which the caller's stop also triggers. The visitor
  // can thus end the walk without the caller's token reading as stopped, which the final check
  // relies on.
  const std::stop_callback forward(stop, [&early] { early.request_stop(); });
  const bool walked = walkTree(folder, {}, early.get_token(), [&](const WalkEntry& entry) {
    const struct stat* st = entry.status();
    if (st == nullptr) return WalkAction::skipContents;
    foreign = foreign || st->st_dev != root.st_dev;
    newest = std::max(newest, timePointOf(st->st_mtim));
    // Past the threshold the exact maximum no longer matters, so the result may be older than the
    // true newest time, but it is still above newerThan.
    if (foreign || newest > newerThan) early.request_stop();
    return WalkAction::proceed;
  });
  // Tests the caller's token, not the early one: a walk cut short by a recent item still returns
  // that item's time, while a cancelled one has no answer.
  if (!walked || foreign || stop.stop_requested()) return std::nullopt;
  return newest;
}

std::vector<CleanupItem> UnclaimedAppData::find(std::stop_token stop, WorkPool* pool) const {
  const XdgDirs defaults = XdgDirs::resolve(home, {});
  const auto or_ = [](const fs::path& folder, const fs::path& fallback) { return folder.empty() ? fallback : folder; };
  const std::vector<Place> places = {{or_(xdg.configHome, defaults.configHome), false},
                                     {or_(xdg.dataHome, defaults.dataHome), false},
                                     {or_(xdg.stateHome, defaults.stateHome), false},
                                     {home / ".var/app", true}};
  const Clock::time_point quietSince = now - quietPeriod;
  std::vector<CleanupItem> items;
  for (const Place& place : places) {
    for (const fs::path& folder : realSubfolders(place.folder)) {
      if (stop.stop_requested()) return items;
      const std::string name = folder.filename().string();
      // The name checks come before newestChange because that may walk the whole tree. The lookup
      // uses the lower-cased name, so "Foo" is excluded by an entry "foo".
      if (!isSafePathComponent(name) || excludedNames.contains(lowercased(name))) continue;
      if (place.flatpakData && !looksLikeFlatpakId(name)) continue;
      // With no claim check set, nothing is offered, since no folder could be shown to be
      // unclaimed.
      if (!isClaimed || isClaimed(name)) continue;
      const auto changed = newestChange(folder, quietSince, stop);
      // An unknown time counts as not quiet. A change exactly at quietSince still qualifies; only
      // a later one keeps the folder off the list.
      if (!changed || *changed > quietSince) continue;
      const std::vector<std::string> detail = {locationDetail(folder, home), reasonFor(place, name),
                                               formatMediumDate(*changed)};
      items.push_back({folder, name, kNotMeasured, joinedDetail(detail), CleanupScope::appLeftover(name)});
    }
  }
  measureItems(items, std::move(stop), pool);
  return items;
}

}  // namespace tidemark
