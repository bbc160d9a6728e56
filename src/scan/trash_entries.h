// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <stop_token>
#include <vector>

#include "rules/cleanup_item.h"

namespace tidemark {

class UnreadableFolderLog;
class WorkPool;

// The entries of the FreeDesktop Trash of `home` (its home trash and the
// user's trashes of the volumes mounted in it), one item each, measured:
// named after what was trashed, with the folder it came from as the detail,
// where its info file says so. Entries another user owns are left out.
// Folders that cannot be read are noted in `unreadable` when given.
std::vector<CleanupItem> freedesktopTrashItems(const std::filesystem::path& home, std::stop_token stop, WorkPool* pool,
                                               UnreadableFolderLog* unreadable = nullptr);

}  // namespace tidemark
