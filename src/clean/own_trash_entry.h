// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/trash/trash.h"
#include "rules/cleanup_report.h"

namespace tidemark {

// Whether the entry `name` of `trash`, where the trashed copy of `entry`
// lies, is still the one its cleanup made. A home's ".Trash" is this
// program's alone; the FreeDesktop Trash is shared with every file manager
// and trash tool, and an entry put back and trashed again elsewhere may
// come back under the same name, even as the same folder. There the entry
// is the cleanup's only while its info file is the very one the move wrote,
// in the trash directory it went to. An older record, which knows neither,
// is taken only while the info file still says the item's original place
// and a deletion time of its move: the cleanup's `date` or the moment the
// record's identity was taken, to the second.
bool isOwnTrashEntry(const CleanupLogEntry& entry, const HeldTrash& trash, const std::string& name,
                     std::optional<std::chrono::system_clock::time_point> date);

// `entry` as it lies in `trash`, the trash directory it went to found
// where its volume is mounted now (see HomeTrashes::holdingRecorded): its
// trashed copy and its original place below that volume's top now. Any
// other entry as it is.
CleanupLogEntry entryIn(const CleanupLogEntry& entry, const HeldTrash& trash);

}  // namespace tidemark
