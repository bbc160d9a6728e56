// The cleanups of the model's front.
#include "model/app_model.h"

namespace tidemark {

void AppModel::cleanSelection() { runCleanup(results_.cleanupTasks()); }

// One scan or cleanup at a time.
bool AppModel::cleanupMayStart() const {
  return !setup_.homeProblem && phase_ != Phase::scanning && phase_ != Phase::cleaning;
}

void AppModel::runCleanup(std::vector<CleanupTask> tasks, std::vector<FlatpakRemoval> uninstalls) {
  if ((tasks.empty() && uninstalls.empty()) || !cleanupMayStart()) return;
  cleanup_.run(std::move(tasks), std::move(uninstalls), [this](CleanupSession::Outcome outcome) {
    followUps_.setLastReport(std::move(outcome.report), std::move(outcome.uninstalled));
    refresh();
    setPhase(Phase::summary);
  });
  followUps_.clearReminderRemoval();
  setPhase(Phase::cleaning);
}

void AppModel::stopCleanup() {
  if (phase_ == Phase::cleaning) cleanup_.stop();
}

}  // namespace tidemark
