// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/apps/property_list.h"

namespace tidemark {

// The information values of a bundle (an .app or any folder with an Info.plist).
// Read from Contents/Info.plist when that parses as a dictionary, otherwise from
// the flat Info.plist at the bundle's top. Values that are not strings are absent.
class BundleInfo {
 public:
  static BundleInfo read(const std::filesystem::path& bundle);

  // True when an Info.plist dictionary was found.
  bool exists() const { return plist_.has_value(); }
  std::optional<std::string> value(const char* key) const;
  std::optional<std::string> identifier() const { return value("CFBundleIdentifier"); }
  std::optional<std::string> shortVersion() const { return value("CFBundleShortVersionString"); }
  std::optional<std::string> name() const { return value("CFBundleName"); }

 private:
  std::optional<PropertyList> plist_;
};

// Shorthand for BundleInfo::read(bundle).identifier().
std::optional<std::string> bundleIdentifier(const std::filesystem::path& bundle);

}  // namespace tidemark
