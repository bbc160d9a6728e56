// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "removal/drop_review.h"

namespace tidemark {

// What a road makes of an input that is one of its apps: the app's group, a
// refusal, or both (a system install refused, its leftovers still offered).
// Neither when the app is listed already, through another of the inputs.
struct AppOutcome {
  std::optional<DropGroup> group;
  std::optional<RejectedDrop> rejected;
};

// A road by which dropped or chosen apps become review groups; the home
// layout says which: bundles/ for .app bundles, launchers/ for launchers,
// AppImages and user Flatpaks. Reads and measures only.
class AppInspector {
 public:
  virtual ~AppInspector() = default;

  // For each of `urls` (standardized, each once), in order: its outcome, or
  // nothing when it is no app of this road.
  virtual std::vector<std::optional<AppOutcome>> inspect(const std::vector<std::filesystem::path>& urls) const = 0;
  // Once the review holds every group, whichever road made it.
  virtual void finishReview(std::span<DropGroup> /*groups*/) const {}
};

}  // namespace tidemark
