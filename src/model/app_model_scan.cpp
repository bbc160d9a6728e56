// The scan and the selection of the model's front.
#include "model/app_model.h"

namespace tidemark {

bool AppModel::mayStartWork() const { return cleanupMayStart() && !drop_.isBusy(); }

// A catalogue that cannot be used would find nothing and call the home tidy.
bool AppModel::canScan() const { return mayStartWork() && !setup_.catalogueProblem; }

void AppModel::startScan() {
  if (!canScan()) return;
  scan_.start([this](ScanFindings found) {
    showFindings(std::move(found));
    setPhase(Phase::results);
  });
  setPhase(Phase::scanning);
  clearResults();
  followUps_.setLastReport(std::nullopt);
  cleanup_.clearHistoryWrite();
  followUps_.clearReminderRemoval();
}

void AppModel::cancelScan() {
  scan_.cancel();
  setPhase(Phase::idle);
}

void AppModel::startOver() {
  clearResults();
  followUps_.setLastReport(std::nullopt);
  cleanup_.clearHistoryWrite();
  refresh();
  setPhase(Phase::idle);
}

// Selection.

void AppModel::setCategorySelected(const CategoryResult& result, bool on) {
  if (results_.setCategorySelected(result, on)) emit selectionChanged();
}

void AppModel::setItemSelected(const CleanupItem& item, bool on) {
  if (results_.setItemSelected(item, on)) emit selectionChanged();
}

}  // namespace tidemark
