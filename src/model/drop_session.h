// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "model/model_change.h"
#include "platform/apps/flatpak_uninstall.h"
#include "platform/process/running_apps.h"
#include "removal/drop_review.h"
#include "rules/cleanup_report.h"

namespace tidemark {

class AppInspector;
class BackgroundWork;
struct ModelSetup;
struct SafetyRules;

// Dropped or chosen items: inspects them in the background into a review
// that waits for the user's answer, quits the apps about to be removed, and
// turns the confirmed entries into a cleanup.
class DropSession {
 public:
  using Path = std::filesystem::path;
  using Selection = std::set<Path>;
  using Chooser = std::function<std::vector<Path>()>;

  // What the confirmed entries of a review come to.
  struct Cleanup {
    std::vector<CleanupTask> tasks;
    std::vector<FlatpakRemoval> uninstalls;
    bool empty() const { return tasks.empty() && uninstalls.empty(); }
  };

  DropSession(const ModelSetup& setup, BackgroundWork& background, ChangeNotice changed);

  const std::optional<DropReview>& review() const { return review_; }
  bool isInspecting() const { return inspecting_; }
  // An inspection runs or a review waits for its answer.
  bool isBusy() const { return inspecting_ || review_; }

  // Inspects the absolute paths of `urls` into the review; nothing without one.
  void inspect(const std::vector<Path>& urls);
  void close() { setReview(std::nullopt); }

  // The interface's open panel: what it returns, nothing without one.
  void setChooser(Chooser chooser) { chooser_ = std::move(chooser); }
  std::vector<Path> choose() const { return chooser_ ? chooser_() : std::vector<Path>{}; }

  std::vector<RunningApp> runningAppsToQuit(const DropReview& review, const Selection& selection) const;
  // Asks each app to quit, waits a bounded time, then calls `done`.
  void quitApps(std::vector<RunningApp> apps, std::function<void()> done);
  static Cleanup cleanupOf(const DropReview& review, const Selection& selection);

 private:
  std::vector<std::shared_ptr<const AppInspector>> appInspectors(const SafetyRules& safety) const;
  void setReview(std::optional<DropReview> value);
  void setInspecting(bool value);

  const ModelSetup& setup_;
  BackgroundWork& background_;
  ChangeNotice changed_;
  std::optional<DropReview> review_;
  bool inspecting_ = false;
  Chooser chooser_;
};

}  // namespace tidemark
