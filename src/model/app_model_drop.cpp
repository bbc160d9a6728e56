// The drop road of the model: inspect dropped or chosen items, quit the apps
// about to be removed, clean the confirmed entries.
#include "model/app_model.h"

#include <QTimer>

#include "model/background_work.h"
#include "platform/apps/installed_apps.h"
#include "platform/process/running_apps.h"
#include "removal/bundles/bundle_inspector.h"
#include "removal/drop_inspector.h"
#include "removal/launchers/linux_app_inspector.h"

namespace tidemark {

// A drop starts work of its own, and its review would replace the one open.
bool AppModel::canAcceptDrop() const { return mayStartWork(); }

void AppModel::handleDrop(const std::vector<Path>& urls) {
  std::vector<Path> files;
  for (const auto& url : urls) {
    if (url.is_absolute()) files.push_back(url);
  }
  if (!canAcceptDrop() || files.empty()) return;
  setInspectingDrop(true);
  const SafetyRules safety = setup_.safety();
  const DropInspector inspector{setup_.home, safety, appInspectors(safety)};
  background_.run([inspector, files = std::move(files)] { return inspector.inspect(files); },
                  [this](DropReview review) {
                    setDropReview(std::move(review));
                    setInspectingDrop(false);
                  });
}

void AppModel::chooseItemsToRemove() {
  if (!chooser_) return;
  const std::vector<Path> chosen = chooser_();
  if (!chosen.empty()) handleDrop(chosen);
}

std::vector<RunningApp> AppModel::runningAppsToQuit(const DropReview& review, const DropSelection& selection) const {
  std::vector<RunningApp> apps;
  for (const DropGroup& group : review.appGroups()) {
    if (!group.appURL || !selection.contains(*group.appURL)) continue;
    if (group.bundleID) {
      for (auto& app : setup_.options.runningApps->withBundleIdentifier(*group.bundleID))
        apps.push_back(std::move(app));
    }
    // A Linux app runs as its program or AppImage.
    for (const Path& program : group.programs) {
      for (auto& app : setup_.options.runningApps->fromBundle(program)) {
        if (std::find(apps.begin(), apps.end(), app) == apps.end()) apps.push_back(std::move(app));
      }
    }
  }
  return apps;
}

void AppModel::quitApps(std::vector<RunningApp> apps, std::function<void()> done) {
  for (const auto& app : apps) setup_.options.runningApps->terminate(app);
  // Polls every interval while one is still running, for a bounded number of rounds.
  auto rounds = std::make_shared<int>(setup_.options.quitPollCount);
  auto* timer = new QTimer(this);
  timer->setInterval(static_cast<int>(setup_.options.quitPollInterval.count()));
  auto poll = [timer, rounds, services = setup_.options.runningApps, apps = std::move(apps), done = std::move(done)] {
    const bool allQuit = std::all_of(apps.begin(), apps.end(),
                                     [&services](const RunningApp& app) { return services->isTerminated(app); });
    if (allQuit || --*rounds < 0) {
      timer->stop();
      timer->deleteLater();
      if (done) done();
    }
  };
  connect(timer, &QTimer::timeout, this, poll);
  timer->start();
  QTimer::singleShot(0, timer, poll);
}

void AppModel::confirmDropReview(const DropReview& review, const DropSelection& selection) {
  std::vector<CleanupTask> tasks;
  std::vector<FlatpakRemoval> uninstalls;
  for (const DropGroup& group : review.groups) {
    for (const DropEntry& entry : group.entries) {
      if (!selection.contains(entry.item.url)) continue;
      if (entry.uninstallsFlatpak) {
        uninstalls.push_back({*entry.uninstallsFlatpak, group.title.value_or(*entry.uninstallsFlatpak)});
      } else {
        tasks.push_back({entry.item, CleanupAction::moveToTrash, entry.scope});
      }
    }
  }
  // Closing it now would drop the user's choice without a word.
  if ((!tasks.empty() || !uninstalls.empty()) && !cleanupMayStart()) return;
  setDropReview(std::nullopt);
  runCleanup(std::move(tasks), std::move(uninstalls));
}

// The layout's roads for apps. A Linux home still takes an .app bundle in an
// application folder as a bundle. Launchers are read from the data folders
// the desktop reads, with the system's packages and Flatpaks, the processes
// running now.
std::vector<std::shared_ptr<const AppInspector>> AppModel::appInspectors(const SafetyRules& safety) const {
  auto bundles = std::make_shared<BundleInspector>(setup_.home, setup_.options.ownBundleID, setup_.probeAccess(),
                                                   setup_.options.appRegistry);
  if (setup_.layout.apps == AppFormat::bundles) return {bundles};
  auto apps = std::make_shared<LinuxAppInspector>();
  apps->home = setup_.home;
  apps->safety = safety;
  apps->dataFolders = launcherDataFolders(setup_.home, setup_.options.environment);
  apps->systemRoot = setup_.options.systemRoot;
  apps->systemFlatpaks = setup_.options.systemRoot / "var/lib/flatpak";
  apps->snapLaunchers = setup_.options.systemRoot / "var/lib/snapd/desktop/applications";
  apps->searchPath = setup_.options.environment("PATH").value_or("");
  apps->locale = messagesLocale();
  return {apps, bundles};
}

void AppModel::dismissDropReview() { setDropReview(std::nullopt); }

}  // namespace tidemark
