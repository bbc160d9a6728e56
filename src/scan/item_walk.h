// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>
#include <vector>

#include "rules/cleanup_item.h"
#include "scan/tree_walk.h"

namespace tidemark {

class UnreadableFolderLog;
class WorkPool;

// Picks a walk's items out of what it meets; called on several threads at once.
using ItemPicker = std::function<std::optional<CleanupItem>(const WalkEntry&)>;

// The items picked below `root` (hidden items and package contents never
// looked at), in the order a plain walk meets them, found on every thread of
// `pool`; on the calling thread alone without one. Folders that cannot be
// read are noted in `unreadable` when given; `fenced` folders are never
// entered (WalkOptions::fenced).
std::vector<CleanupItem> pickItems(const std::filesystem::path& root, std::stop_token stop, WorkPool* pool,
                                   const ItemPicker& pick, UnreadableFolderLog* unreadable = nullptr,
                                   const std::vector<std::filesystem::path>& fenced = {});

// The size of an item made before it was measured.
inline constexpr std::int64_t kNotMeasured = -1;

// Gives every item still kNotMeasured its allocatedSize, measured on every
// thread of `pool` (the calling thread alone without one).
void measureItems(std::vector<CleanupItem>& items, std::stop_token stop, WorkPool* pool,
                  UnreadableFolderLog* unreadable = nullptr);

}  // namespace tidemark
