// SPDX-License-Identifier: GPL-3.0-or-later
#include "removal/bundles/app_leftover_finder.h"

#include <array>
#include <string_view>
#include <system_error>
#include <unordered_set>

#include "format/text_case.h"
#include "platform/fs/paths.h"
#include "rules/safety_rules.h"

namespace tidemark {

namespace fs = std::filesystem;

namespace {

constexpr std::array<std::string_view, 11> kIdentifierTemplates = {
    "Library/Application Support/{id}",
    "Library/Application Scripts/{id}",
    "Library/Caches/{id}",
    "Library/Containers/{id}",
    "Library/Cookies/{id}.binarycookies",
    "Library/HTTPStorages/{id}",
    "Library/HTTPStorages/{id}.binarycookies",
    "Library/Logs/{id}",
    "Library/Preferences/{id}.plist",
    "Library/Saved Application State/{id}.savedState",
    "Library/WebKit/{id}",
};

constexpr std::array<std::string_view, 3> kNameTemplates = {
    "Library/Application Support/{name}",
    "Library/Caches/{name}",
    "Library/Logs/{name}",
};

constexpr std::size_t kMinimumNameLength = 4;

std::string replacingAll(std::string_view text, std::string_view placeholder, const std::string& value) {
  std::string result;
  std::size_t start = 0;
  for (std::size_t at = text.find(placeholder); at != std::string_view::npos; at = text.find(placeholder, start)) {
    result.append(text.substr(start, at - start)).append(value);
    start = at + placeholder.size();
  }
  return result.append(text.substr(start));
}

// Names of the direct children, in listing order; nothing when unreadable.
std::vector<std::string> childNames(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    names.push_back(it->path().filename().string());
  }
  return names;
}

bool isUsableName(const std::string& name) {
  return isSafePathComponent(name) && graphemeCount(name) >= kMinimumNameLength;
}

// The result list and the keys of the places already in it, shared by every pass.
class Collector {
 public:
  void record(const fs::path& url, bool isNameMatchOnly) {
    std::error_code ec;
    if (!fs::exists(url, ec)) return;  // follows links: a dangling one does not count
    // Two spellings that differ only in letter case may be one place.
    if (!seen_.insert(lowercased(standardized(url).string())).second) return;
    result_.push_back({url, isNameMatchOnly});
  }
  std::vector<AppLeftoverFinder::Leftover> take() { return std::move(result_); }

 private:
  std::unordered_set<std::string> seen_;
  std::vector<AppLeftoverFinder::Leftover> result_;
};

}  // namespace

std::vector<AppLeftoverFinder::Leftover> AppLeftoverFinder::findLeftovers(const std::string& bundleID,
                                                                          const std::vector<std::string>& names) const {
  if (!isSafePathComponent(bundleID)) return {};
  Collector found;
  // A real identifier is a reverse domain name. One without a dot
  // ("MobileSync", "Google") names a vendor or a shared folder as any name
  // would, so what it finds may well belong to other apps too.
  const bool byNameOnly = bundleID.find('.') == std::string::npos;

  for (std::string_view pattern : kIdentifierTemplates) {
    found.record(home / replacingAll(pattern, "{id}", bundleID), byNameOnly);
  }

  // "<id>.plist" and "<id>.<anything>" both start with "<id>.".
  const std::string agentPrefix = bundleID + ".";
  const fs::path agents = home / "Library/LaunchAgents";
  for (const std::string& child : childNames(agents)) {
    if (child.starts_with(agentPrefix)) found.record(agents / child, byNameOnly);
  }

  const fs::path groups = home / "Library/Group Containers";
  for (const std::string& child : childNames(groups)) {
    if (matchesGroupContainer(child, bundleID)) found.record(groups / child, byNameOnly);
  }

  std::unordered_set<std::string> usedNames;
  for (const std::string& name : names) {
    if (!usedNames.insert(name).second || !isUsableName(name)) continue;
    for (std::string_view pattern : kNameTemplates) {
      found.record(home / replacingAll(pattern, "{name}", name), true);
    }
  }
  return found.take();
}

}  // namespace tidemark
