// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "rules/cleanup_item.h"

namespace tidemark {

// One row of the review: an app bundle, one of its leftovers or a loose item.
struct DropEntry {
  CleanupItem item;  // item.scope stays standard; `scope` below is what counts
  CleanupScope scope;
  bool isPreselected = false;
  bool isNameMatchOnly = false;
  bool needsFullDiskAccess = false;
  // Another installed copy of the app (same identifier) that stays, and may
  // still use this leftover; the entry then starts unticked.
  std::optional<std::filesystem::path> otherCopy = std::nullopt;
  // A user Flatpak, removed by `flatpak uninstall --user <id>` after the
  // Trash moves rather than moved itself: it cannot be undone, so it never
  // starts ticked and never enters the history.
  std::optional<std::string> uninstallsFlatpak = std::nullopt;
  // The program a launcher of the user's starts, which stays on disk when
  // the launcher goes (an app unpacked in the home): its data is not a
  // removed app's, so such an entry starts unticked.
  std::optional<std::filesystem::path> programStays = std::nullopt;

  const ItemPath& id() const { return item.url; }
  bool operator==(const DropEntry&) const = default;
};

// An app with what it left behind, or (id "files", no app) the loose items.
struct DropGroup {
  static constexpr const char* kFilesID = "files";

  std::string id;  // the app bundle's path, or "files"
  std::optional<std::string> title;
  std::optional<std::filesystem::path> appURL;
  std::optional<std::string> bundleID;
  std::vector<DropEntry> entries;
  // A launcher's Icon: a name in the icon theme, or a file's path.
  std::optional<std::string> icon = std::nullopt;
  // The programs the app runs as (absolute paths), to find it running; a
  // bundle's instances are found by its identifier instead.
  std::vector<std::filesystem::path> programs = {};

  // The sizes of all entries, selected or not.
  std::int64_t totalSize() const;

  bool operator==(const DropGroup&) const = default;
};

// An input that may not be removed, and why.
struct RejectedDrop {
  enum class Reason {
    systemApp,
    thisApp,
    appOutsideApplications,
    protectedLocation,
    // Installed for every user: only the system's tools remove it.
    debianPackage,
    systemFlatpak,
    snap,
    systemLauncher,
  };

  std::filesystem::path url;  // standardized
  Reason reason = Reason::protectedLocation;
  // The command the user can run instead ("sudo apt remove gimp").
  std::optional<std::string> command = std::nullopt;

  const std::filesystem::path& id() const { return url; }
  bool operator==(const RejectedDrop&) const = default;
};

// What a drop turned into: app groups in input order, the loose items last.
struct DropReview {
  std::string id;  // a fresh random UUID for every inspection
  std::vector<DropGroup> groups;
  std::vector<RejectedDrop> rejected;

  std::vector<DropGroup> appGroups() const;
  // Every group's entries, group after group.
  std::vector<DropEntry> allEntries() const;
  // The URLs the review starts with selected.
  std::set<std::filesystem::path> preselectedURLs() const;
  // The sizes of the entries whose URL is selected; an item listed in two
  // groups counts twice, as it is shown twice.
  std::int64_t selectedSize(const std::set<std::filesystem::path>& selection) const;
};

}  // namespace tidemark
