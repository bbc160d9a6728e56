// SPDX-License-Identifier: GPL-3.0-or-later
#include "removal/bundles/bundle_inspector.h"

#include <algorithm>

#include "format/text_case.h"
#include "platform/apps/app_registry.h"
#include "platform/apps/bundle_info.h"
#include "platform/fs/paths.h"
#include "removal/bundles/app_leftover_finder.h"
#include "removal/reviewed_item.h"
#include "rules/safety_rules.h"

namespace tidemark {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDetailSeparator = " \u00B7 ";

// The first registered app with `bundleID` that is none of `leaving`. Both
// name bundles by their path in the application folders, so paths compare.
std::optional<fs::path> copyThatStays(const AppRegistry& registry, const std::string& bundleID,
                                      const std::vector<fs::path>& leaving) {
  for (const fs::path& app : registry.applicationsWithBundleIdentifier(bundleID)) {
    // The paths in `leaving` were standardized when their groups were made, so only the registry's
    // side is standardized here.
    if (std::find(leaving.begin(), leaving.end(), standardized(app)) == leaving.end()) return app;
  }
  return std::nullopt;
}

}  // namespace

BundleInspector::BundleInspector(fs::path home, std::optional<std::string> ownBundleID, bool hasFullDiskAccess,
                                 std::shared_ptr<const AppRegistry> appRegistry)
    : home_(std::move(home)),
      ownBundleID_(std::move(ownBundleID)),
      hasFullDiskAccess_(hasFullDiskAccess),
      appRegistry_(std::move(appRegistry)) {}

std::vector<std::optional<AppOutcome>> BundleInspector::inspect(const std::vector<fs::path>& urls) const {
  std::vector<std::optional<AppOutcome>> outcomes;
  for (const fs::path& url : urls) {
    if (lowercaseExtension(url) != "app") {
      // An empty slot keeps the answers in step with `urls`, since the caller matches them by
      // position.
      outcomes.emplace_back();
      continue;
    }
    auto app = appGroup(url);
    if (auto* group = std::get_if<DropGroup>(&app)) {
      outcomes.push_back(AppOutcome{std::move(*group), std::nullopt});
    } else {
      outcomes.push_back(AppOutcome{std::nullopt, std::get<RejectedDrop>(std::move(app))});
    }
  }
  return outcomes;
}

std::variant<DropGroup, RejectedDrop> BundleInspector::inspectApp(const fs::path& url) const {
  auto outcome = appGroup(url);
  // The span holds this one group, so any other installed copy counts as staying and unticks the
  // leftovers.
  if (auto* group = std::get_if<DropGroup>(&outcome)) finishReview({group, 1});
  return outcome;
}

// Copies removed together do not keep each other's data: after the review
// neither is left to use it. A copy the review refuses stays.
void BundleInspector::finishReview(std::span<DropGroup> groups) const {
  // Gathered from all groups before any is judged: otherwise the first of two copies going
  // together would see the second as staying. A refused app has no group, so it never gets in
  // here.
  std::vector<fs::path> leaving;
  for (const DropGroup& group : groups) {
    if (group.appURL) leaving.push_back(*group.appURL);
  }
  std::shared_ptr<const AppRegistry> registry = appRegistry_;
  for (DropGroup& group : groups) {
    if (!group.appURL || !group.bundleID || lowercaseExtension(*group.appURL) != "app") continue;
    // Made at the first group that needs it, then shared by the remaining groups of this call. It
    // is a local, so the next call without a given registry makes a new one.
    if (!registry) registry = std::make_shared<FolderAppRegistry>(home_);
    const std::optional<fs::path> staying = copyThatStays(*registry, *group.bundleID, leaving);
    if (!staying) continue;
    for (DropEntry& entry : group.entries) {
      // Only leftovers are held back; the bundle's own entry keeps its tick. With
      // /Applications/Editor.app in the review and a registered copy in ~/Applications that is
      // not, Editor's caches lose their tick. With both in the review nothing stays, and the ticks
      // are left as they were.
      if (entry.scope.kind != CleanupScope::Kind::appLeftover) continue;
      entry.otherCopy = staying;
      entry.isPreselected = false;
    }
  }
}

std::variant<DropGroup, RejectedDrop> BundleInspector::appGroup(const fs::path& input) const {
  const fs::path url = standardized(input);
  const BundleInfo info = BundleInfo::read(url);
  const std::optional<std::string> bundleID = info.identifier();
  // The bundle is judged before its leftovers are looked for, so a refused app offers none of
  // them.
  if (!isSafeAppBundle(url, bundleID, home_, ownBundleID_)) return RejectedDrop{url, rejectionReason(bundleID)};

  const std::string name = url.stem().string();
  DropGroup group{url.string(), name, url, bundleID, {appEntry(url, name, info.shortVersion())}};
  // Without an identifier the group holds the bundle alone: leftovers are not even sought by name.
  if (bundleID) {
    // The file name and the name in the bundle's info may be equal; the finder skips the repeat.
    std::vector<std::string> names{name};
    if (auto bundleName = info.name()) names.push_back(*bundleName);
    auto leftovers = leftoverEntries(*bundleID, names);
    group.entries.insert(group.entries.end(), std::make_move_iterator(leftovers.begin()),
                         std::make_move_iterator(leftovers.end()));
  }
  return group;
}

DropEntry BundleInspector::appEntry(const fs::path& url, const std::string& name,
                                    const std::optional<std::string>& version) const {
  // The full folder path, so that apps read "/Applications · 2.1".
  std::string detail = standardized(url).parent_path().string();
  if (version && !version->empty()) detail += kDetailSeparator + *version;
  // The flags are, in order, preselected, found by name only and needing Full Disk Access.
  return {reviewedItem(url, name, std::move(detail)), CleanupScope::application(), true, false, false};
}

std::vector<DropEntry> BundleInspector::leftoverEntries(const std::string& bundleID,
                                                        const std::vector<std::string>& names) const {
  std::vector<DropEntry> entries;
  // A standardized home keeps leftover URLs equal to the same items dropped loose.
  const AppLeftoverFinder finder{standardized(home_)};
  for (const auto& leftover : finder.findLeftovers(bundleID, names)) {
    // The finder only tests that a place exists; this rule decides whether it may be offered. What
    // fails is left out without a rejection.
    if (!isSafeLeftover(leftover.url, bundleID, home_)) continue;
    const bool needsAccess = needsFullDiskAccess(leftover.url);
    CleanupItem item =
        reviewedItem(leftover.url, leftover.url.filename().string(), locationDetail(leftover.url, home_));
    // Ticked only when the identifier found it and its folder can be read in full. For
    // com.example.editor, Library/Caches/com.example.editor starts ticked, while
    // Library/Caches/Editor, found by name, does not. Without Full Disk Access its folder in
    // Library/Containers starts unticked too.
    entries.push_back({std::move(item), CleanupScope::appLeftover(bundleID), !leftover.isNameMatchOnly && !needsAccess,
                       leftover.isNameMatchOnly, needsAccess});
  }
  return entries;
}

bool BundleInspector::needsFullDiskAccess(const fs::path& leftover) const {
  if (hasFullDiskAccess_) return false;
  // Without access these folders cannot be fully read, so sizes may be short.
  return isInside(leftover, home_ / "Library/Containers") || isInside(leftover, home_ / "Library/Group Containers");
}

// Called once the safety rule has refused the bundle, to pick the reason shown. Both identifier
// tests ignore letter case; a refusal that neither explains, or a bundle without an identifier,
// gets the last reason.
RejectedDrop::Reason BundleInspector::rejectionReason(const std::optional<std::string>& bundleID) const {
  if (bundleID) {
    const std::string id = lowercased(*bundleID);
    // The closing dot matters: com.applesauce.x does not match.
    if (id.starts_with("com.apple.")) return RejectedDrop::Reason::systemApp;
    if (ownBundleID_ && lowercased(*ownBundleID_) == id) return RejectedDrop::Reason::thisApp;
  }
  return RejectedDrop::Reason::appOutsideApplications;
}

}  // namespace tidemark
