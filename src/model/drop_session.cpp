// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/drop_session.h"

#include <QTimer>

#include <algorithm>

#include "model/background_work.h"
#include "model/model_log.h"
#include "model/model_setup.h"
#include "platform/apps/installed_apps.h"
#include "removal/bundles/bundle_inspector.h"
#include "removal/drop_inspector.h"
#include "removal/launchers/linux_app_inspector.h"

namespace tidemark {

// Takes dropped paths from inspection to a cleanup. The inspection runs on the thread pool and its
// review comes back on the owner's thread, where it waits in review_; the selection made from it
// then decides which running apps to quit and which entries become Trash moves or Flatpak
// uninstalls. State changes go through the setters, which tell changed_. The setup and the
// background work are held by reference, so both must outlive the session.
DropSession::DropSession(const ModelSetup& setup, BackgroundWork& background, ChangeNotice changed)
    : setup_(setup), background_(background), changed_(std::move(changed)) {}

void DropSession::inspect(const std::vector<Path>& urls) {
  std::vector<Path> files;
  for (const auto& url : urls) {
    if (url.is_absolute()) files.push_back(url);
  }
  // Relative paths have been dropped by now; when none is left, nothing changes and a review
  // already open stays.
  if (files.empty()) return;
  setInspecting(true);
  const SafetyRules safety = setup_.safety();
  const DropInspector inspector{setup_.home, safety, appInspectors(safety)};
  // The job captures the inspector and the paths but not the session, whose members stay with the
  // owner's thread.
  background_.run([inspector, files = std::move(files)] { return inspector.inspect(files); },
                  [this](DropReview review) {
                    // The review is set before inspecting_ falls, so isBusy stays true across the
                    // handover; the other way round, a listener could find the session idle in
                    // between.
                    setReview(std::move(review));
                    setInspecting(false);
                  });
}

std::vector<RunningApp> DropSession::runningAppsToQuit(const DropReview& review, const Selection& selection) const {
  const auto& running = setup_.options.runningApps;
  std::vector<RunningApp> apps;
  for (const DropGroup& group : review.appGroups()) {
    // Only a group whose app itself is selected counts: selecting just its other entries quits
    // nothing.
    if (!group.appURL || !selection.contains(*group.appURL)) continue;
    if (group.bundleID) {
      for (auto& app : running->withBundleIdentifier(*group.bundleID)) apps.push_back(std::move(app));
    }
    // A Linux app runs as its program or AppImage.
    for (const Path& program : group.programs) {
      for (auto& app : running->fromBundle(program)) {
        // The same app may already have been found by its bundle identifier or through another
        // program of the group, so it is added once.
        if (std::find(apps.begin(), apps.end(), app) == apps.end()) apps.push_back(std::move(app));
      }
    }
  }
  return apps;
}

void DropSession::quitApps(std::vector<RunningApp> apps, std::function<void()> done) {
  for (const auto& app : apps) setup_.options.runningApps->terminate(app);
  // Polls every interval while one is still running, for a bounded number of rounds.
  auto rounds = std::make_shared<int>(setup_.options.quitPollCount);
  auto* timer = new QTimer(&background_.owner());
  timer->setInterval(static_cast<int>(setup_.options.quitPollInterval.count()));
  auto poll = [timer, rounds, services = setup_.options.runningApps, apps = std::move(apps), done = std::move(done)] {
    const bool allQuit = std::all_of(apps.begin(), apps.end(),
                                     [&services](const RunningApp& app) { return services->isTerminated(app); });
    // Gives up after a bounded wait and calls done even if an app still runs. With a quitPollCount
    // of 2 the count goes 1, 0, -1, so the third unsuccessful check is the last.
    if (allQuit || --*rounds < 0) {
      timer->stop();
      timer->deleteLater();
      if (done) done();
    }
  };
  QObject::connect(timer, &QTimer::timeout, &background_.owner(), poll);
  timer->start();
  // Checks once as soon as the event loop runs, not a whole interval later, so an empty list
  // finishes at once. This call and the timer hold separate copies of the poll, which is why the
  // round count is shared.
  QTimer::singleShot(0, timer, poll);
}

DropSession::Cleanup DropSession::cleanupOf(const DropReview& review, const Selection& selection) {
  Cleanup cleanup;
  for (const DropGroup& group : review.groups) {
    for (const DropEntry& entry : group.entries) {
      if (!selection.contains(entry.item.url)) continue;
      if (entry.uninstallsFlatpak) {
        // The group's title names the app; without one the Flatpak's id stands in.
        cleanup.uninstalls.push_back({*entry.uninstallsFlatpak, group.title.value_or(*entry.uninstallsFlatpak)});
      } else {
        cleanup.tasks.push_back({entry.item, CleanupAction::moveToTrash, entry.scope});
      }
    }
  }
  return cleanup;
}

// The layout's roads for apps. A Linux home still takes an .app bundle in an
// application folder as a bundle. Launchers are read from the data folders
// the desktop reads, with the system's packages and Flatpaks, the processes
// running now.
std::vector<std::shared_ptr<const AppInspector>> DropSession::appInspectors(const SafetyRules& safety) const {
  const AppModelOptions& options = setup_.options;
  auto bundles =
      std::make_shared<BundleInspector>(setup_.home, options.ownBundleID, setup_.probeAccess(), options.appRegistry);
  if (setup_.layout.apps == AppFormat::bundles) return {bundles};
  auto apps = std::make_shared<LinuxAppInspector>();
  apps->home = setup_.home;
  apps->safety = safety;
  apps->dataFolders = launcherDataFolders(setup_.home, options.environment);
  apps->systemRoot = options.systemRoot;
  apps->systemFlatpaks = options.systemRoot / "var/lib/flatpak";
  apps->snapLaunchers = options.systemRoot / "var/lib/snapd/desktop/applications";
  apps->searchPath = options.environment("PATH").value_or("");
  apps->locale = messagesLocale();
  return {apps, bundles};
}

void DropSession::setReview(std::optional<DropReview> value) {
  review_ = std::move(value);
  if (review_) qCInfo(modelLog) << "drop review" << review_->groups.size() << "groups";
  // Told on every call, even when an absent review is closed again, unlike setInspecting, which
  // tells only real changes.
  changed_(ModelChange::dropReview);
}

void DropSession::setInspecting(bool value) {
  if (inspecting_ == value) return;
  inspecting_ = value;
  changed_(ModelChange::inspectingDrop);
}

}  // namespace tidemark
