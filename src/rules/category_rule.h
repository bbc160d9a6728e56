// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tidemark {

enum class RiskLevel { safe, review };
enum class CleanupAction { moveToTrash, deletePermanently };
enum class ScanStrategy {
  directoryChildren,
  filesByExtension,
  largeFiles,
  iOSBackups,
  orphanedAppData,
  freedesktopTrash,
  unclaimedAppData,
  flatpakAppCaches,
};

// Raw JSON strings of the enumerations (equal to the case names).
std::string_view toString(RiskLevel value);
std::string_view toString(CleanupAction value);
std::string_view toString(ScanStrategy value);
std::optional<RiskLevel> riskLevelFromString(std::string_view text);
std::optional<CleanupAction> cleanupActionFromString(std::string_view text);
std::optional<ScanStrategy> scanStrategyFromString(std::string_view text);

// One category of removable data, as the catalogue describes it.
struct CategoryRule {
  std::string id;
  std::string symbol;
  RiskLevel risk = RiskLevel::review;
  CleanupAction action = CleanupAction::moveToTrash;
  ScanStrategy strategy = ScanStrategy::directoryChildren;
  std::vector<std::string> paths;
  std::optional<std::vector<std::string>> extensions;
  std::optional<std::int64_t> minimumSizeMB;
  std::optional<bool> skipRunningApps;
  std::optional<std::vector<std::string>> excludeNames;
  // Executable names ("chromium"): while one of them runs, the rule finds nothing.
  std::optional<std::vector<std::string>> skipWhileRunning = std::nullopt;
  // Single files the rule also offers, whatever its strategy ("~/.xsession-errors"),
  // each while it is a regular file.
  std::optional<std::vector<std::string>> files = std::nullopt;

  bool operator==(const CategoryRule&) const = default;

  // The large-file threshold in bytes (500 MB when minimumSizeMB is absent).
  std::int64_t minimumSizeBytes() const;
};

std::size_t hashValue(const CategoryRule& rule);

// Strict decoding of a catalogue (a JSON array of rules): any invalid rule
// makes the whole catalogue empty. Never throws.
std::vector<CategoryRule> decodeCatalogue(std::string_view json);

// Why a catalogue gives no rules: its file cannot be read, or what it holds
// is no valid catalogue. `reason` says what, in a few English words.
struct CatalogueProblem {
  enum class Kind { unreadable, invalid };
  Kind kind = Kind::invalid;
  std::string reason;

  bool operator==(const CatalogueProblem&) const = default;
};

// A catalogue's rules, or why it has none (an empty array is a valid
// catalogue without rules).
struct DecodedCatalogue {
  std::vector<CategoryRule> rules;
  std::optional<CatalogueProblem> problem;
};

// As decodeCatalogue, with the reason of a failure: where the text stops
// being JSON, or the first rule and key that are not valid.
DecodedCatalogue decodeCatalogueText(std::string_view json);
std::string encodeCatalogue(const std::vector<CategoryRule>& rules);

// Reads and decodes a catalogue file; empty when missing or invalid (see
// readCatalogue for why).
std::vector<CategoryRule> loadCatalogue(const std::filesystem::path& file);

}  // namespace tidemark

template <>
struct std::hash<tidemark::CategoryRule> {
  std::size_t operator()(const tidemark::CategoryRule& rule) const { return tidemark::hashValue(rule); }
};
