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

  const std::filesystem::path& id() const { return item.url; }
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

  // The sizes of all entries, selected or not.
  std::int64_t totalSize() const;

  bool operator==(const DropGroup&) const = default;
};

// An input that may not be removed, and why.
struct RejectedDrop {
  enum class Reason { systemApp, thisApp, appOutsideApplications, protectedLocation };

  std::filesystem::path url;  // standardized
  Reason reason = Reason::protectedLocation;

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
