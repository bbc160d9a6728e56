// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/drop_choice.h"

#include <algorithm>

#include "cli/model_wait.h"
#include "format/quoted_text.h"
#include "platform/fs/paths.h"

namespace tidemark::cli {

namespace {

// Turns the paths given to a command into a review, and that review into a selection. reviewPaths
// lets the model inspect the paths and waits for its answer, chooseEntries works out the selection
// from the entries, and withTicks writes a selection back into a review. Includes and excludes are
// made absolute and standardized before they are compared with the items, so relative spellings
// can match.
std::filesystem::path place(const std::filesystem::path& path) { return standardized(std::filesystem::absolute(path)); }

// Holds for equal paths and for either one inside the other: /a/b and /a touch, /a/b and /a/c do
// not.
bool touches(const std::filesystem::path& entry, const std::filesystem::path& place) {
  return entry == place || isInside(entry, place) || isInside(place, entry);
}

}  // namespace

PathReview reviewPaths(AppModel& model, const std::vector<std::filesystem::path>& paths) {
  PathReview pathReview;
  std::vector<std::filesystem::path> present;
  for (const auto& path : paths) {
    const auto url = std::filesystem::absolute(path);
    std::error_code ec;
    // symlink_status does not follow a link, so a link whose target is gone still counts as
    // present.
    if (std::filesystem::symlink_status(url, ec).type() != std::filesystem::file_type::not_found) {
      present.push_back(url);
    } else if (std::ranges::find(pathReview.missing, standardized(url)) == pathReview.missing.end()) {
      pathReview.missing.push_back(standardized(url));
    }
  }
  model.handleDrop(present);
  // handleDrop only starts the work as far as this function is concerned; the review is read once
  // the model says the inspection has ended.
  waitFor(model, &AppModel::isInspectingDropChanged, [&] { return !model.isInspectingDrop(); });
  pathReview.review = model.dropReview().value_or(DropReview{});
  return pathReview;
}

DropChoice chooseEntries(const DropReview& review, const std::vector<std::filesystem::path>& includes,
                         const std::vector<std::filesystem::path>& excludes) {
  const std::vector<DropEntry> entries = review.allEntries();
  DropChoice choice;
  const auto ticked = review.preselectedURLs();
  choice.selection.insert(ticked.begin(), ticked.end());
  for (const auto& include : includes) {
    const auto wanted = place(include);
    if (std::ranges::none_of(entries, [&](const DropEntry& entry) { return entry.item.url == wanted; })) {
      // On an error the selection is only partly worked out, so callers have to look at error
      // first.
      choice.error = "--include " + quotedInMessage(include.native()) + " is none of the items in the review";
      return choice;
    }
    choice.selection.insert(wanted);
  }
  // Leaving out wins over ticking: a path given to both stays where it is.
  for (const auto& exclude : excludes) {
    const auto unwanted = place(exclude);
    bool matched = false;
    for (const auto& entry : entries) {
      if (!touches(entry.item.url, unwanted)) continue;
      choice.selection.erase(entry.item.url);
      matched = true;
    }
    if (!matched) {
      choice.error = "--exclude " + quotedInMessage(exclude.native()) +
                     " is none of the items in the review, nor inside or around one";
      return choice;
    }
  }
  return choice;
}

PathReview withTicks(PathReview pathReview, const AppModel::DropSelection& selection) {
  for (auto& group : pathReview.review.groups) {
    for (auto& entry : group.entries) entry.isPreselected = selection.contains(entry.item.url);
  }
  return pathReview;
}

}  // namespace tidemark::cli
