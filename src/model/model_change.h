// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

namespace tidemark {

// What a part of the model changed; the model tells its observers, each
// change by its own signal.
enum class ModelChange {
  scanProgress,
  scanningCategoryTitle,
  cleaningProgress,
  waitingForHistory,
  historyWriteFailed,
  lastReport,
  itemsStillInTrash,
  followUpRunning,
  reminderRemoval,
  dropReview,
  inspectingDrop,
};

using ChangeNotice = std::function<void(ModelChange)>;

}  // namespace tidemark
