// SPDX-License-Identifier: GPL-3.0-or-later
#include "removal/drop_inspector.h"

#include <unordered_set>

#include "platform/env/uuid.h"
#include "platform/fs/paths.h"
#include "removal/reviewed_item.h"

namespace tidemark {

namespace fs = std::filesystem;

namespace {

DropEntry looseEntry(const fs::path& url, const fs::path& home) {
  return {reviewedItem(url, url.filename().string(), locationDetail(url, home)), CleanupScope::standard(), true, false,
          false};
}

// Each input once, standardized, in the order given.
std::vector<fs::path> distinctInputs(const std::vector<fs::path>& inputs) {
  std::vector<fs::path> urls;
  std::unordered_set<std::string> seen;
  for (const fs::path& input : inputs) {
    fs::path url = standardized(input);
    // The first spelling of a place sets its position; later ones that standardize to the same
    // path are dropped.
    if (seen.insert(url.string()).second) urls.push_back(std::move(url));
  }
  return urls;
}

}  // namespace

DropReview DropInspector::inspect(const std::vector<fs::path>& inputs) const {
  const std::vector<fs::path> urls = distinctInputs(inputs);
  std::vector<std::optional<AppOutcome>> outcomes = appOutcomes(urls);
  DropReview review{randomUuid(), {}, {}};
  std::vector<DropEntry> looseEntries;
  for (std::size_t i = 0; i < urls.size(); ++i) {
    // An outcome with neither group nor rejection still counts as taken: the input adds nothing
    // and must not fall through to the loose items.
    if (std::optional<AppOutcome>& app = outcomes[i]) {
      if (app->rejected) review.rejected.push_back(std::move(*app->rejected));
      if (app->group) review.groups.push_back(std::move(*app->group));
    } else if (!isSafeToRemove(urls[i], home, safety)) {
      review.rejected.push_back({urls[i], RejectedDrop::Reason::protectedLocation});
    } else {
      looseEntries.push_back(looseEntry(urls[i], home));
    }
  }
  // The loose items form one group after those of the apps, and no empty group is made. It has no
  // app path, which is how appGroups() tells it apart.
  if (!looseEntries.empty()) {
    review.groups.push_back({DropGroup::kFilesID, std::nullopt, std::nullopt, std::nullopt, std::move(looseEntries)});
  }
  // Runs last because a road may weigh the groups against each other, as when two copies of an app
  // go together. It changes the entries in place.
  for (const auto& road : apps) road->finishReview(review.groups);
  return review;
}

// A road is asked only about the inputs that the roads before it left.
std::vector<std::optional<AppOutcome>> DropInspector::appOutcomes(const std::vector<fs::path>& urls) const {
  std::vector<std::optional<AppOutcome>> outcomes(urls.size());
  for (const auto& road : apps) {
    std::vector<std::size_t> left;
    std::vector<fs::path> asked;
    for (std::size_t i = 0; i < urls.size(); ++i) {
      if (outcomes[i]) continue;
      // Remembers which input each question stands for. If the first road took input 1 of 0, 1 and
      // 2, `left` is {0, 2}, and the next road's second answer goes to slot 2.
      left.push_back(i);
      asked.push_back(urls[i]);
    }
    if (asked.empty()) break;
    std::vector<std::optional<AppOutcome>> answers = road->inspect(asked);
    // Inputs beyond a short answer list stay open for the next road.
    for (std::size_t k = 0; k < left.size() && k < answers.size(); ++k) outcomes[left[k]] = std::move(answers[k]);
  }
  return outcomes;
}

}  // namespace tidemark
