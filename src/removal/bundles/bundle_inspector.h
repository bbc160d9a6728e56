// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "removal/app_inspector.h"

namespace tidemark {

class AppRegistry;

// The bundle road: an .app bundle with what it left in ~/Library, or why it
// is refused.
class BundleInspector : public AppInspector {
 public:
  // `appRegistry` knows the other installed copies of an app; null means a
  // FolderAppRegistry of `home`, made for each inspection.
  BundleInspector(std::filesystem::path home, std::optional<std::string> ownBundleID, bool hasFullDiskAccess,
                  std::shared_ptr<const AppRegistry> appRegistry = nullptr);

  // Every input named *.app.
  std::vector<std::optional<AppOutcome>> inspect(const std::vector<std::filesystem::path>& urls) const override;
  // Unticks the leftovers of each app that another installed copy, one these
  // groups do not remove, may still use.
  void finishReview(std::span<DropGroup> groups) const override;

  // One app bundle: its group, or why it is refused.
  std::variant<DropGroup, RejectedDrop> inspectApp(const std::filesystem::path& url) const;

 private:
  std::variant<DropGroup, RejectedDrop> appGroup(const std::filesystem::path& url) const;
  DropEntry appEntry(const std::filesystem::path& url, const std::string& name,
                     const std::optional<std::string>& version) const;
  std::vector<DropEntry> leftoverEntries(const std::string& bundleID, const std::vector<std::string>& names) const;
  bool needsFullDiskAccess(const std::filesystem::path& leftover) const;
  RejectedDrop::Reason rejectionReason(const std::optional<std::string>& bundleID) const;

  std::filesystem::path home_;
  std::optional<std::string> ownBundleID_;
  bool hasFullDiskAccess_ = false;
  std::shared_ptr<const AppRegistry> appRegistry_;
};

}  // namespace tidemark
