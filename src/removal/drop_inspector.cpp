#include "removal/drop_inspector.h"

#include <algorithm>
#include <unordered_set>

#include "format/text_case.h"
#include "platform/apps/app_registry.h"
#include "platform/apps/bundle_info.h"
#include "platform/fs/item_identity.h"
#include "platform/fs/paths.h"
#include "platform/env/uuid.h"
#include "removal/bundles/app_leftover_finder.h"
#include "removal/launchers/linux_app_inspector.h"
#include "removal/reviewed_item.h"
#include "rules/safety_rules.h"
#include "scan/allocated_size.h"

namespace tidemark {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDetailSeparator = " \u00B7 ";

DropEntry looseEntry(const fs::path& url, const fs::path& home) {
  return {reviewedItem(url, url.filename().string(), locationDetail(url, home)), CleanupScope::standard(), true, false,
          false};
}

// The first registered app with `bundleID` that is none of `leaving`. Both
// name bundles by their path in the application folders, so paths compare.
std::optional<fs::path> copyThatStays(const AppRegistry& registry, const std::string& bundleID,
                                      const std::vector<fs::path>& leaving) {
  for (const fs::path& app : registry.applicationsWithBundleIdentifier(bundleID)) {
    if (std::find(leaving.begin(), leaving.end(), standardized(app)) == leaving.end()) return app;
  }
  return std::nullopt;
}

}  // namespace

DropReview DropInspector::inspect(const std::vector<fs::path>& urls) const {
  DropReview review{randomUuid(), {}, {}};
  std::vector<DropEntry> looseEntries;
  std::unordered_set<std::string> seen;
  std::optional<LinuxSystem> system;
  for (const fs::path& input : urls) {
    const fs::path url = standardized(input);
    if (!seen.insert(url.string()).second) continue;
    if (addLauncherApp(url, review, system)) continue;
    if (lowercaseExtension(url) == "app") {
      auto outcome = appGroup(url);
      if (auto* group = std::get_if<DropGroup>(&outcome)) {
        review.groups.push_back(std::move(*group));
      } else {
        review.rejected.push_back(std::get<RejectedDrop>(std::move(outcome)));
      }
    } else if (!isSafeToRemove(url, home, safety)) {
      review.rejected.push_back({url, RejectedDrop::Reason::protectedLocation});
    } else {
      looseEntries.push_back(looseEntry(url, home));
    }
  }
  if (!looseEntries.empty()) {
    review.groups.push_back({DropGroup::kFilesID, std::nullopt, std::nullopt, std::nullopt, std::move(looseEntries)});
  }
  markCopiesThatStay(review.groups);
  return review;
}

bool DropInspector::addLauncherApp(const fs::path& url, DropReview& review, std::optional<LinuxSystem>& system) const {
  if (!launcherApps || !launcherApps->isApp(url)) return false;
  if (!system) system = launcherApps->readSystem();
  LinuxAppOutcome outcome = launcherApps->inspect(url, *system);
  if (!outcome.group && !outcome.rejected) return false;
  if (outcome.rejected) review.rejected.push_back(std::move(*outcome.rejected));
  // A launcher and the AppImage it starts are one app, listed once.
  const bool listed = outcome.group && std::any_of(review.groups.begin(), review.groups.end(),
                                                   [&](const DropGroup& group) { return group.id == outcome.group->id; });
  if (outcome.group && !listed) review.groups.push_back(std::move(*outcome.group));
  return true;
}

std::variant<DropGroup, RejectedDrop> DropInspector::inspectApp(const fs::path& url) const {
  auto outcome = appGroup(url);
  if (auto* group = std::get_if<DropGroup>(&outcome)) markCopiesThatStay({group, 1});
  return outcome;
}

// Copies removed together do not keep each other's data: after the review
// neither is left to use it. A copy the review refuses stays.
void DropInspector::markCopiesThatStay(std::span<DropGroup> groups) const {
  std::vector<fs::path> leaving;
  for (const DropGroup& group : groups) {
    if (group.appURL) leaving.push_back(*group.appURL);
  }
  std::shared_ptr<const AppRegistry> registry = appRegistry;
  for (DropGroup& group : groups) {
    if (!group.appURL || !group.bundleID || lowercaseExtension(*group.appURL) != "app") continue;
    if (!registry) registry = std::make_shared<FolderAppRegistry>(home);
    const std::optional<fs::path> staying = copyThatStays(*registry, *group.bundleID, leaving);
    if (!staying) continue;
    for (DropEntry& entry : group.entries) {
      if (entry.scope.kind != CleanupScope::Kind::appLeftover) continue;
      entry.otherCopy = staying;
      entry.isPreselected = false;
    }
  }
}

std::variant<DropGroup, RejectedDrop> DropInspector::appGroup(const fs::path& input) const {
  const fs::path url = standardized(input);
  const BundleInfo info = BundleInfo::read(url);
  const std::optional<std::string> bundleID = info.identifier();
  if (!isSafeAppBundle(url, bundleID, home, ownBundleID)) return RejectedDrop{url, rejectionReason(bundleID)};

  const std::string name = url.stem().string();
  DropGroup group{url.string(), name, url, bundleID, {appEntry(url, name, info.shortVersion())}};
  if (bundleID) {
    std::vector<std::string> names{name};
    if (auto bundleName = info.name()) names.push_back(*bundleName);
    auto leftovers = leftoverEntries(*bundleID, names);
    group.entries.insert(group.entries.end(), std::make_move_iterator(leftovers.begin()),
                         std::make_move_iterator(leftovers.end()));
  }
  return group;
}

DropEntry DropInspector::appEntry(const fs::path& url, const std::string& name,
                                  const std::optional<std::string>& version) const {
  // The full folder path, so that apps read "/Applications · 2.1".
  std::string detail = standardized(url).parent_path().string();
  if (version && !version->empty()) detail += kDetailSeparator + *version;
  return {reviewedItem(url, name, std::move(detail)), CleanupScope::application(), true, false, false};
}

std::vector<DropEntry> DropInspector::leftoverEntries(const std::string& bundleID,
                                                      const std::vector<std::string>& names) const {
  std::vector<DropEntry> entries;
  // A standardized home keeps leftover URLs equal to the same items dropped loose.
  const AppLeftoverFinder finder{standardized(home)};
  for (const auto& leftover : finder.findLeftovers(bundleID, names)) {
    if (!isSafeLeftover(leftover.url, bundleID, home)) continue;
    const bool needsAccess = needsFullDiskAccess(leftover.url);
    CleanupItem item = reviewedItem(leftover.url, leftover.url.filename().string(), locationDetail(leftover.url, home));
    entries.push_back({std::move(item), CleanupScope::appLeftover(bundleID),
                       !leftover.isNameMatchOnly && !needsAccess, leftover.isNameMatchOnly, needsAccess});
  }
  return entries;
}

bool DropInspector::needsFullDiskAccess(const fs::path& leftover) const {
  if (hasFullDiskAccess) return false;
  // Without access these folders cannot be fully read, so sizes may be short.
  return isInside(leftover, home / "Library/Containers") || isInside(leftover, home / "Library/Group Containers");
}

RejectedDrop::Reason DropInspector::rejectionReason(const std::optional<std::string>& bundleID) const {
  if (bundleID) {
    const std::string id = lowercased(*bundleID);
    if (id.starts_with("com.apple.")) return RejectedDrop::Reason::systemApp;
    if (ownBundleID && lowercased(*ownBundleID) == id) return RejectedDrop::Reason::thisApp;
  }
  return RejectedDrop::Reason::appOutsideApplications;
}

}  // namespace tidemark
