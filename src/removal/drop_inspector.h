#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "removal/drop_review.h"
#include "rules/safety_rules.h"

namespace tidemark {

class AppRegistry;
struct LinuxAppInspector;
struct LinuxSystem;

// Turns dropped or chosen items into a review: each removable app with its
// leftovers, the loose files and folders, and what is refused. Reads and
// measures only; removes nothing. Synchronous: run it off the GUI thread.
struct DropInspector {
  std::filesystem::path home;
  std::optional<std::string> ownBundleID;
  bool hasFullDiskAccess = false;
  // Who knows the other installed copies of an app; null means a
  // FolderAppRegistry of `home`, made for each inspection.
  std::shared_ptr<const AppRegistry> appRegistry = nullptr;
  // The home layout's safety rules for dropped files and folders.
  SafetyRules safety = {};
  // On a Linux home: turns launchers, AppImages and user Flatpaks into app
  // groups. Null where apps are bundles.
  std::shared_ptr<const LinuxAppInspector> launcherApps = nullptr;

  DropReview inspect(const std::vector<std::filesystem::path>& urls) const;

  // One app bundle: its group, or why it is refused.
  std::variant<DropGroup, RejectedDrop> inspectApp(const std::filesystem::path& url) const;

 private:
  std::variant<DropGroup, RejectedDrop> appGroup(const std::filesystem::path& url) const;
  // Adds a Linux app to the review; false when `url` is none. `system` is
  // read at the first one.
  bool addLauncherApp(const std::filesystem::path& url, DropReview& review,
                      std::optional<LinuxSystem>& system) const;
  // Unticks the leftovers of each app that another installed copy, one these
  // groups do not remove, may still use.
  void markCopiesThatStay(std::span<DropGroup> groups) const;
  DropEntry appEntry(const std::filesystem::path& url, const std::string& name,
                     const std::optional<std::string>& version) const;
  std::vector<DropEntry> leftoverEntries(const std::string& bundleID, const std::vector<std::string>& names) const;
  bool needsFullDiskAccess(const std::filesystem::path& leftover) const;
  RejectedDrop::Reason rejectionReason(const std::optional<std::string>& bundleID) const;
};

}  // namespace tidemark
