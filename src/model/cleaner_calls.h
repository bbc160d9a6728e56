// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "clean/cleaner.h"

namespace tidemark {

// The cleaner operations the model awaits, each handed the cleaner the model
// made for it. The default runs them as they are; tests put in one that holds
// them back, to finish them in the order a test needs.
class CleanerCalls {
 public:
  virtual ~CleanerCalls() = default;

  virtual CleanupReport clean(const Cleaner& cleaner, const std::vector<CleanupTask>& tasks) const {
    return cleaner.clean(tasks);
  }
  virtual RestoreOutcome restore(const Cleaner& cleaner, const std::vector<CleanupLogEntry>& entries) const {
    return cleaner.restore(entries);
  }
  virtual TrashRemoval removeFromTrash(const Cleaner& cleaner, const std::vector<CleanupLogEntry>& entries) const {
    return cleaner.removeFromTrash(entries);
  }
};

}  // namespace tidemark
