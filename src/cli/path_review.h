// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <filesystem>
#include <vector>

#include "removal/drop_review.h"

namespace tidemark::cli {

// What `inspect` found: the model's review of the inputs that exist, and the
// inputs that do not (standardized, in input order, each once).
struct PathReview {
  DropReview review;
  std::vector<std::filesystem::path> missing;

  // No entry at all: every input was refused or is missing.
  bool offersNothing() const {
    return std::ranges::all_of(review.groups, [](const DropGroup& group) { return group.entries.empty(); });
  }
};

}  // namespace tidemark::cli
