// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/path_review.h"
#include "model/app_model.h"

namespace tidemark::cli {

// The model's review of `paths`: the inputs that exist are inspected as a
// drop on the desktop program's window, the missing ones listed beside it.
PathReview reviewPaths(AppModel& model, const std::vector<std::filesystem::path>& paths);

// What `remove` takes of a review: the entries that start ticked, plus each
// `include` (an entry of the review, by its place), less every entry at,
// inside or around an `exclude` (removing a folder takes what is inside
// along). A path that names nothing of the review is most likely mistyped.
struct DropChoice {
  AppModel::DropSelection selection;
  std::optional<std::string> error;  // set when a path names nothing in the review
};
DropChoice chooseEntries(const DropReview& review, const std::vector<std::filesystem::path>& includes,
                         const std::vector<std::filesystem::path>& excludes);

// The review with each entry ticked as `selection` says, for showing the choice.
PathReview withTicks(PathReview pathReview, const AppModel::DropSelection& selection);

}  // namespace tidemark::cli
