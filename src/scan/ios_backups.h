// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <stop_token>
#include <vector>

#include "rules/cleanup_item.h"

namespace tidemark {

class UnreadableFolderLog;
class WorkPool;

// One item per child of a device backups folder, named after the device.
// Unfiltered and unsorted; a stop request ends the list at the next backup.
// Measured on every thread of `pool`; folders that cannot be read are noted
// in `unreadable` when given.
std::vector<CleanupItem> iOSBackups(const std::filesystem::path& root, std::stop_token stop = {},
                                    WorkPool* pool = nullptr, UnreadableFolderLog* unreadable = nullptr);

// The item of one backup, described by its Info.plist when that can be read;
// none only when a stop was requested.
std::optional<CleanupItem> backupItem(const std::filesystem::path& backup, std::stop_token stop = {});

}  // namespace tidemark
