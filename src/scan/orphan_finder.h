// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "platform/apps/app_registry.h"
#include "rules/cleanup_item.h"

namespace tidemark {

class UnreadableFolderLog;
class WorkPool;

// Finds data in the home Library left behind by apps that no longer exist.
// Conservative: any trace of the app, or of another app of its vendor, keeps
// its data out of the result.
struct OrphanFinder {
  // One place searched for entries named after bundle identifiers.
  struct Location {
    std::string_view folder;  // below the home
    std::string_view suffix;  // name ending entries must carry there; empty for none
    bool provesApp;           // an entry here shows that the app once existed
    bool isProtected;         // readable only with Full Disk Access
  };
  static const std::array<Location, 11>& locations();

  std::filesystem::path home;
  bool hasFullDiskAccess = false;
  std::set<std::string> knownAppIDs;  // lower-cased: installed and running apps
  std::function<bool(const std::string&)> isRegisteredApp;
  // Told of the folders that cannot be read while measuring; none when null.
  UnreadableFolderLog* unreadable = nullptr;

  // One item per entry of every orphaned identifier, unsorted. The entries
  // are measured on every thread of `pool`.
  std::vector<CleanupItem> find(std::stop_token stop = {}, WorkPool* pool = nullptr) const;

  bool isOrphan(const std::string& identifier, const std::set<std::string>& knownVendorKeys) const;
};

// Lower-cased identifiers of the app bundles named *.app (links to bundles
// included) among what the installed-application folders hold.
std::set<std::string> installedAppIDs(const std::vector<InstalledApp>& apps);
// As above, walking these folders (not inside packages or hidden folders).
std::set<std::string> installedAppIDs(const std::vector<std::filesystem::path>& folders);
std::set<std::string> installedAppIDs(const std::filesystem::path& home);

// The bundle identifier an entry name stands for, once the suffix and a
// team prefix are taken off; none for names that are not app identifiers.
std::optional<std::string> candidateID(std::string_view name, std::string_view suffix);

// At least three non-empty pieces of ASCII letters, digits, "-" and "_",
// the first 2 to 6 lower-case letters.
bool looksLikeBundleID(std::string_view text);

// The vendor part of an identifier: com.example.editor -> com.example,
// uk.co.example.editor -> uk.co.example.
std::string vendorKey(std::string_view identifier);

// True when the registry knows an app with this identifier outside the Trash.
bool isRegisteredApp(const AppRegistry& registry, const std::string& identifier);

}  // namespace tidemark
