// Dropped or chosen items at the model's front.
#include "model/app_model.h"

namespace tidemark {

// A drop starts work of its own, and its review would replace the one open.
bool AppModel::canAcceptDrop() const { return mayStartWork(); }

void AppModel::handleDrop(const std::vector<Path>& urls) {
  if (canAcceptDrop()) drop_.inspect(urls);
}

void AppModel::chooseItemsToRemove() {
  const std::vector<Path> chosen = drop_.choose();
  if (!chosen.empty()) handleDrop(chosen);
}

void AppModel::confirmDropReview(const DropReview& review, const DropSelection& selection) {
  DropSession::Cleanup cleanup = DropSession::cleanupOf(review, selection);
  // Closing it now would drop the user's choice without a word.
  if (!cleanup.empty() && !cleanupMayStart()) return;
  drop_.close();
  runCleanup(std::move(cleanup.tasks), std::move(cleanup.uninstalls));
}

}  // namespace tidemark
