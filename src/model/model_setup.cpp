// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/model_setup.h"

#include <memory>

#include "clean/history.h"
#include "model/cleaner_calls.h"
#include "platform/apps/flatpak_uninstall.h"
#include "platform/env/main_bundle.h"
#include "platform/fs/disk_space.h"
#include "platform/fs/paths.h"
#include "platform/process/linux_running_apps.h"
#include "platform/process/running_apps.h"
#include "rules/catalogue_file.h"

namespace tidemark {

namespace {
// Bundles on a macOS home; on a Linux one any program (an AppImage, a
// launcher's program, a Flatpak instance).
std::shared_ptr<RunningApps> makeRunningApps(const HomeLayout& layout) {
  if (layout.apps == AppFormat::launchers) return std::make_shared<LinuxRunningApps>();
  return std::make_shared<ProcessRunningApps>();
}
}  // namespace

std::filesystem::path ModelSetup::resolveHome(const AppModelOptions& options) {
  // Without HOME the password database answers; without either the home
  // stays empty and is refused as unknown.
  const std::filesystem::path home = options.home.empty() ? currentUserHome() : options.home;
  return home.empty() ? home : standardized(home);
}

ModelSetup::ModelSetup(AppModelOptions given) : options(std::move(given)) {
  if (!options.ownBundleID) options.ownBundleID = ownBundleIdentifier();
  if (!options.cleanerCalls) options.cleanerCalls = std::make_shared<CleanerCalls>();
  if (!options.diskSpace) options.diskSpace = currentDiskSpace;
  if (!options.fullDiskAccessProbe) options.fullDiskAccessProbe = probeFullDiskAccess;
  if (!options.environment) options.environment = processEnvironment;

  home = resolveHome(options);
  homeProblem = homeFolderProblem(home);
  layoutChoice = chooseLayout(home, options.layout, options.storedLayout, options.environment);
  layout = makeHomeLayout(layoutChoice.kind, home, options.environment);
  if (options.rulesFile.empty()) options.rulesFile = resourcePath(layout.catalogueFile);
  DecodedCatalogue catalogue = readCatalogue(options.rulesFile);
  rules = std::move(catalogue.rules);
  catalogueProblem = std::move(catalogue.problem);
  if (!options.runningApps) options.runningApps = makeRunningApps(layout);
  if (!options.flatpaks) {
    options.flatpaks =
        std::make_shared<FlatpakCommand>(options.environment("PATH").value_or("/usr/local/bin:/usr/bin:/bin"));
  }
  if (options.historyFile.empty()) options.historyFile = historyURL(home, options.ownBundleID);
}

bool ModelSetup::probeAccess() const {
  if (options.fullDiskAccess) return *options.fullDiskAccess;
  // Without such a permission everything the user may read counts as granted.
  if (!layout.asksFullDiskAccess) return true;
  return options.fullDiskAccessProbe(home);
}

Cleaner ModelSetup::makeCleaner() const {
  Cleaner cleaner(home, layout.trash);
  cleaner.osascriptPath = options.osascript;
  cleaner.ownBundleID = options.ownBundleID;
  cleaner.historyFile = options.historyFile;
  cleaner.safety = safety();
  return cleaner;
}

}  // namespace tidemark
