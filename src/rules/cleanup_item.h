// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/fs/item_identity.h"
#include "rules/category_rule.h"
#include "rules/item_path.h"

namespace tidemark {

// Which safety rule applies when an item is removed.
struct CleanupScope {
  enum class Kind { standard, application, appLeftover };

  Kind kind = Kind::standard;
  std::string bundleID;  // only for appLeftover

  static CleanupScope standard() { return {Kind::standard, {}}; }
  static CleanupScope application() { return {Kind::application, {}}; }
  static CleanupScope appLeftover(std::string bundleID) { return {Kind::appLeftover, std::move(bundleID)}; }

  bool operator==(const CleanupScope&) const = default;
};

// One removable file, folder, bundle or app. Its identity is its url.
struct CleanupItem {
  ItemPath url;
  std::string name;
  std::int64_t size = 0;
  std::optional<std::string> detail;
  CleanupScope scope;
  // The object found at `url`, so that the cleaner acts on it alone and not
  // on whatever takes its name later. Not part of the value: two findings of
  // one item compare equal.
  std::optional<ItemIdentity> identity = std::nullopt;

  const ItemPath& id() const { return url; }
  bool operator==(const CleanupItem& other) const;
};

// The items one rule found.
struct CategoryResult {
  CategoryRule rule;
  std::vector<CleanupItem> items;

  const std::string& id() const { return rule.id; }
};

// The sum of the items' sizes.
std::int64_t totalSize(const std::vector<CleanupItem>& items);

std::size_t hashValue(const CleanupScope& scope);
std::size_t hashValue(const CleanupItem& item);

}  // namespace tidemark

template <>
struct std::hash<tidemark::CleanupScope> {
  std::size_t operator()(const tidemark::CleanupScope& s) const { return tidemark::hashValue(s); }
};
template <>
struct std::hash<tidemark::CleanupItem> {
  std::size_t operator()(const tidemark::CleanupItem& i) const { return tidemark::hashValue(i); }
};
