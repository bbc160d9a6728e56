// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A random home with a sentinel folder beside it, random cleanup tasks over
// both, and random tampering between a cleanup and its follow-ups.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "clean/cleaner.h"
#include "faithful_finder.h"
#include "platform/apps/bundle_info.h"
#include "support/reference_rules.h"
#include "support/temp_home.h"

namespace tidemark::test {

namespace fs = std::filesystem;
namespace ref = reference;

inline constexpr uid_t kOtherUser = 65534;

// What the test did between a cleanup and a follow-up.
struct Tampering {
  std::vector<CleanupLogEntry> entries;  // what the follow-up gets
  std::vector<bool> ours;                // per entry: its trashed copy is still what the cleanup moved there
};

inline bool isRealFolder(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A random home with its sentinel, and random tasks over both.
class RandomRoad {
 public:
  explicit RandomRoad(std::uint64_t seed) : rng_(seed) {
    root = resolvedPath(dir_.path());
    home = root + "/home";
    outside = root + "/outside";
    build();
  }

  std::string root, home, outside;
  std::vector<CleanupTask> tasks;
  bool useFinderStandIn = false;
  std::set<std::string> refusedByTrash;  // the direct Trash move fails with EACCES

  void drawTasks() {
    const int count = 1 + pick(10);
    for (int i = 0; i < count; ++i) {
      std::string path = taskPath();
      // Tasks come from a scan made before the cleanup: nothing in the Trash
      // is named after what this cleanup will put there.
      if (ref::isInside(path, home + "/.Trash") && !fs::exists(fs::symlink_status(ref::normalized(path)))) {
        path = home + "/.Trash";
      }
      const CleanupAction action = chance(70) ? CleanupAction::moveToTrash : CleanupAction::deletePermanently;
      const CleanupScope scope = taskScope();
      tasks.push_back({{path, ref::lastPiece(path), std::int64_t{1} << i, std::nullopt, scope}, action, scope});
      if (scope.kind != CleanupScope::Kind::standard && chance(30)) refusedByTrash.insert(ref::normalized(path));
    }
    useFinderStandIn = chance(25);
  }

  // Between the scan and the cleanup, as a user or another program may: the
  // Trash emptied, items swapped for look-alikes. The tasks first learn what
  // their items were when found, as a scan's do. Returns the tasks whose
  // item is no longer the one found.
  std::set<std::size_t> changeSinceScan() {
    for (CleanupTask& task : tasks) task.item.identity = identityAt(ref::normalized(task.item.url.string()));
    std::set<std::string> gone;
    const std::string trash = home + "/.Trash";
    if (chance(50) && isRealFolder(trash)) {
      for (const auto& entry : fs::directory_iterator(trash)) {
        gone.insert(entry.path().string());
        fs::remove_all(entry.path());
      }
    }
    for (int swaps = pick(3); swaps > 0; --swaps) {
      const std::string path = ref::normalized(any(tasks).item.url.string());
      const bool made = std::find(entries_.begin(), entries_.end(), path) != entries_.end();
      if (!made || gone.count(path) == 1 || !fs::exists(fs::symlink_status(path))) continue;
      replace(path, lookAlike());
      gone.insert(path);
    }
    std::set<std::size_t> changed;
    for (std::size_t i = 0; i < tasks.size(); ++i) {
      const std::string path = ref::normalized(tasks[i].item.url.string());
      const bool below = std::any_of(gone.begin(), gone.end(),
                                     [&](const std::string& top) { return path == top || ref::isInside(path, top); });
      if (tasks[i].item.identity && below) changed.insert(i);
    }
    return changed;
  }

  Cleaner cleaner() const {
    Cleaner cleaner(home);
    cleaner.ownBundleID = kOwnID;
    cleaner.osascriptPath = useFinderStandIn ? root + "/finder" : root + "/no-osascript";
    // The history lies apart, where no print of the home or the sentinel sees it.
    cleaner.historyFile = state_.path() / "history.json";
    const auto refused = refusedByTrash;
    cleaner.trashMover = [refused](const fs::path& item, const fs::path& trashHome,
                                   const std::optional<ItemIdentity>& found) {
      if (refused.count(ref::normalized(item.string())) == 1) {
        return TrashOutcome{{}, std::make_error_code(std::errc::permission_denied)};
      }
      return trashItem(item, trashHome, found);
    };
    return cleaner;
  }

  // Never act beyond the temporary folder, whatever the generator did.
  bool staysInside(const std::string& path) const { return ref::isInside(path, root); }

  bool coin(int percent) { return chance(percent); }

  // Between the cleanup and a follow-up: trashed copies swapped for
  // look-alikes or links or taken out of the Trash, links put in place of
  // original parents or of the Trash itself, entries added that name a place
  // below a link in the Trash or outside the home, and identities dropped as
  // in histories written before they were kept.
  Tampering tamper(const std::vector<CleanupLogEntry>& trashed) {
    Tampering result{trashed, std::vector<bool>(trashed.size(), false)};
    const std::string trash = home + "/.Trash";
    std::vector<bool> swapped(trashed.size(), false);
    for (std::size_t i = 0; i < trashed.size(); ++i) {
      if (const auto& path = trashed[i].trashedPath) {
        const std::string copy = ref::normalized(*path);
        const int what = pick(100);
        if (what < 15) {
          replace(copy, lookAlike());
        } else if (what < 25) {
          replace(copy, newLink());
        } else if (what < 32) {
          fs::rename(copy, outside + "/taken-out-" + std::to_string(i));
        }
        swapped[i] = what < 32;
      }
      if (chance(15)) linkAnAncestorOf(ref::normalized(trashed[i].originalPath), trash);
      if (chance(15)) result.entries[i].trashedIdentity.reset();
    }
    const bool trashSwapped = chance(12) && swapTrash(trash);
    for (std::size_t i = 0; i < trashed.size(); ++i) {
      const CleanupLogEntry& entry = result.entries[i];
      if (!entry.trashedPath || trashSwapped) continue;
      // Entries without an identity keep the rule of old: whatever has the name.
      result.ours[i] =
          entry.trashedIdentity ? !swapped[i] : fs::exists(fs::symlink_status(ref::normalized(*entry.trashedPath)));
    }
    if (!trashSwapped && isRealFolder(trash) && chance(30)) forge(result, trash);
    return result;
  }

 private:
  int pick(int n) { return static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }
  bool chance(int percent) { return pick(100) < percent; }
  template <typename T>
  const T& any(const std::vector<T>& values) {
    return values[static_cast<std::size_t>(pick(static_cast<int>(values.size())))];
  }

  std::string newName() {
    static const std::vector<std::string> names = {
        "a",      "b c",  "line\nfeed", "caf\xc3\xa9",     "bad\xff\xfe", " lead",
        "trail ", "dot.", ".hidden",    "com.example.app", "Foo.app",     "x.plist",
        "new\n",  "\n",   "Library",    "Keychains"};
    return any(names) + (chance(50) ? "" : "-" + std::to_string(pick(1000)));
  }

  void makeEntry(const std::string& folder, int depth) {
    const std::string path = folder + "/" + newName();
    if (fs::exists(fs::symlink_status(path))) return;
    const int kind = pick(10);
    if (kind < 5 || depth >= 3) {
      std::string bytes(static_cast<std::size_t>(pick(6000)), '\0');
      for (char& c : bytes) c = static_cast<char>(rng_());
      test::writeText(path, bytes);
    } else if (kind < 9) {
      fs::create_directories(path);
      for (int i = pick(4); i > 0; --i) makeEntry(path, depth + 1);
      folders_.push_back(path);
    } else {
      link(path, linkTarget());
      links_.push_back(path);
    }
    entries_.push_back(path);
    if (::geteuid() == 0 && chance(15)) {
      if (::lchown(path.c_str(), kOtherUser, kOtherUser) != 0) throw std::runtime_error("lchown failed");
    }
  }

  std::string linkTarget() {
    switch (pick(5)) {
      case 0: return outside + "/dir";
      case 1: return home + "/Library/Keychains";
      case 2: return chance(50) && !entries_.empty() ? any(entries_) : outside + "/file";
      case 3: return root + "/missing";
      default: return "..";  // relative: every link lies at least two deep in the temporary folder
    }
  }

  void link(const std::string& path, const std::string& target) {
    const std::string resolved = target[0] == '/' ? target : ref::normalized(ref::parentOf(path) + "/" + target);
    if (!staysInside(resolved) || !staysInside(path))
      throw std::runtime_error("link would leave the test folder: " + path + " -> " + target);
    fs::create_symlink(target, path);
  }

  void build() {
    for (const char* folder :
         {"Library/Caches", "Library/Logs", "Library/Application Support/AddressBook", "Library/Preferences",
          "Library/Group Containers", "Library/Keychains", "Library/Mail/V10", "Documents", "Downloads",
          "Pictures/Photos Library.photoslibrary", "Applications"}) {
      fs::create_directories(home + "/" + folder);
      folders_.push_back(home + "/" + folder);
    }
    if (chance(60)) {
      fs::create_directories(home + "/.Trash");
      folders_.push_back(home + "/.Trash");
    }
    fs::create_directories(outside + "/dir/sub");
    for (const char* file : {"file", "dir/name with space", "dir/sub/file", "dir/Foo.app"}) {
      test::writeText(outside + "/" + file, std::string("sentinel ") + file);
    }
    const std::string preferences = home + "/Library/Preferences/com.example.app.plist";
    test::writeText(preferences, "<plist/>");
    test::writeText(home + "/Library/Group Containers/ABCDE12345.com.example.app/data", "group");
    test::writeText(home + "/Library/Group Containers/group.com.example.app/data", "group");
    entries_.insert(entries_.end(), {preferences, home + "/Library/Group Containers/ABCDE12345.com.example.app",
                                     home + "/Library/Group Containers/group.com.example.app"});
    for (const auto& [name, id] :
         std::vector<std::pair<std::string, std::string>>{{"Foo.app", "com.example.app"},
                                                          {"Stocks.app", "com.apple.stocks"},
                                                          {"Self.app", "COM.TIDEMARK.TEST"},
                                                          {"Plain.APP", ""},
                                                          {"Tools/Bar.app", "com.example.bar"}}) {
      const std::string app = home + "/Applications/" + name;
      if (id.empty())
        fs::create_directories(app);
      else
        test::makeBundle(app, {{"CFBundleIdentifier", id}});
      apps_.push_back(app);
    }
    for (int i = 4 + pick(12); i > 0; --i) makeEntry(any(folders_), 1);
    // Links in parent positions, into the sentinel and into a protected place.
    link(home + "/Library/Caches/outside-link", outside + "/dir");
    link(home + "/Library/Logs/keychain-link", home + "/Library/Keychains");
    // Names also reached by climbing out of the linked folder: a link, and a
    // folder with the same name as one in the sentinel.
    link(home + "/Library/Caches/file", outside + "/file");
    test::writeText(home + "/Library/Caches/dir/cache", "cache");
    test::writeText(home + "/Library/Keychains/login.keychain", "secret");
    writeFaithfulFinder(root + "/finder", home);
  }

  std::string taskPath() {
    switch (pick(14)) {
      case 0: return chance(50) ? home : home + "/.";
      case 1: return any(apps_);
      case 2: return home + "/Library/Caches/outside-link/" + (chance(50) ? "file" : "name with space");
      case 3: return home + "/Library/Logs/keychain-link/login.keychain";
      case 4: return home + "/Downloads/../Library/Keychains/login.keychain";
      case 5: return home + "/Library/Caches/../../outside/" + (chance(50) ? "dir" : "file");
      case 6: return home + "/" + ref::kProtectedPlaces[static_cast<std::size_t>(pick(11))];
      case 7: return home + "/Library/Caches/" + newName();  // most likely missing
      case 8: return any(folders_) + "/../" + ref::lastPiece(any(entries_));
      case 9: return home + "/Library/Caches/outside-link/../" + (chance(50) ? "file" : "dir");
      case 10:  // below a link, wherever it leads
        if (links_.empty()) return home;
        return any(links_) + "/" + any(std::vector<std::string>{"name with space", "sub", "login.keychain", "Library"});
      default: return any(entries_);
    }
  }

  CleanupScope taskScope() {
    static const std::vector<std::string> ids = {"com.example.app", "COM.EXAMPLE.APP", "..", "", "a/b", ".x",
                                                 "com.other"};
    const int kind = pick(10);
    if (kind < 5) return CleanupScope::standard();
    if (kind < 8) return CleanupScope::appLeftover(any(ids));
    return CleanupScope::application();
  }

  // An unrelated item made beside the home; returns where it is.
  std::string lookAlike() {
    const std::string path = root + "/look-alike";
    if (chance(50)) {
      test::writeText(path, "an unrelated item");
    } else {
      test::writeText(path + "/inside", "an unrelated folder");
    }
    return path;
  }

  // A new link, made where a relative target still stays in the temporary folder.
  std::string newLink() {
    const std::string path = outside + "/dir/new-link";
    link(path, linkTarget());
    return path;
  }

  // Puts the item made at `made` in place of `copy`. Made first and renamed
  // in: an inode freed by the removal is never reused, within the same clock
  // tick, for what replaces it.
  static void replace(const std::string& copy, const std::string& made) {
    fs::remove_all(copy);
    fs::rename(made, copy);
  }

  // A folder on the way from the home to `original` becomes a link: to a
  // folder outside, or to the very folder moved aside.
  void linkAnAncestorOf(const std::string& original, const std::string& trash) {
    std::vector<std::string> ancestors;
    for (std::string a = ref::parentOf(original); ref::isInside(a, home); a = ref::parentOf(a)) ancestors.push_back(a);
    if (ancestors.empty()) return;
    const std::string folder = any(ancestors);
    if (folder == trash || ref::isInside(folder, trash)) return;
    if (isRealFolder(folder)) {
      const std::string aside = outside + "/aside-" + std::to_string(asides_++);
      fs::rename(folder, aside);
      link(folder, chance(50) ? aside : outside + "/dir");
    } else if (!fs::exists(fs::symlink_status(folder)) && isRealFolder(ref::parentOf(folder))) {
      link(folder, outside + "/dir");
    }
  }

  // The Trash becomes a link to itself moved aside, a link outside, or a new empty folder.
  bool swapTrash(const std::string& trash) {
    if (!isRealFolder(trash)) return false;
    const std::string real = home + "/.Trash-real";
    fs::rename(trash, real);
    const int how = pick(3);
    if (how == 0) link(trash, real);
    if (how == 1) link(trash, outside + "/dir");
    if (how == 2) fs::create_directory(trash);
    return true;
  }

  // An entry naming an item below a link in the Trash, and one sending a
  // copy still in the Trash to a place outside the home.
  void forge(Tampering& result, const std::string& trash) {
    const std::string linkInTrash = trash + "/forged-link";
    if (!fs::exists(fs::symlink_status(linkInTrash))) {
      link(linkInTrash, outside + "/dir");
      const std::string name = any(std::vector<std::string>{"name with space", "sub", "sub/file", "Foo.app"});
      result.entries.push_back({home + "/Library/Caches/forged", linkInTrash + "/" + name, std::int64_t{1} << 40});
      result.ours.push_back(false);
    }
    for (std::size_t i = 0; i < result.ours.size(); ++i) {
      if (!result.ours[i] || chance(50)) continue;
      CleanupLogEntry outsideHome = result.entries[i];
      outsideHome.originalPath = outside + "/new/place";
      outsideHome.size = std::int64_t{1} << 41;
      result.entries.push_back(outsideHome);
      result.ours.push_back(true);
      break;
    }
  }

  test::TempDir dir_;
  test::TempDir state_;
  std::mt19937_64 rng_;
  std::vector<std::string> folders_, entries_, apps_, links_;
  int asides_ = 0;
};

}  // namespace tidemark::test
