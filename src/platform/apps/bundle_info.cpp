// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/apps/bundle_info.h"

namespace tidemark {

BundleInfo BundleInfo::read(const std::filesystem::path& bundle) {
  BundleInfo info;
  for (const char* relative : {"Contents/Info.plist", "Info.plist"}) {
    auto plist = PropertyList::fromFile(bundle / relative);
    // A file that parses to something other than a dictionary is passed over like a missing one,
    // so the flat Info.plist still gets its turn.
    if (plist && plist->isDictionary()) {
      info.plist_ = std::move(plist);
      break;
    }
  }
  return info;
}

std::optional<std::string> BundleInfo::value(const char* key) const {
  // Without a dictionary every key is absent, so callers need not ask exists() first.
  return plist_ ? plist_->string(key) : std::nullopt;
}

std::optional<std::string> bundleIdentifier(const std::filesystem::path& bundle) {
  return BundleInfo::read(bundle).identifier();
}

}  // namespace tidemark
