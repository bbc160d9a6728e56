// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "platform/apps/app_registry.h"

namespace tidemark::test {

// Registered applications held in memory, keyed by lower-cased identifier;
// the installed ones are what `folders` really hold.
class FakeAppRegistry : public AppRegistry {
 public:
  std::vector<std::filesystem::path> folders;
  std::map<std::string, std::vector<std::filesystem::path>> registered;
  mutable std::vector<std::string> queries;  // every identifier asked for, in order

  std::vector<InstalledApp> installedApps() const override { return findInstalledApps(folders); }

  std::vector<std::filesystem::path> applicationsWithBundleIdentifier(std::string_view bundleID) const override {
    queries.emplace_back(bundleID);
    std::string key(bundleID);
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto found = registered.find(key);
    return found == registered.end() ? std::vector<std::filesystem::path>{} : found->second;
  }
};

}  // namespace tidemark::test
