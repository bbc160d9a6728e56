// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/app_model.h"

class QDialog;
class QWidget;

namespace tidemark {

class StoredSettings;

// What the main window needs to build its screens.
struct ScreenContext {
  AppModel& model;
  StoredSettings& settings;
  bool reduceMotion = false;
};

// A fresh screen for a phase: a screen's own state (an open detail, a
// pending confirmation) starts anew each time its phase is entered.
QWidget* makePhaseScreen(AppModel::Phase phase, const ScreenContext& context);

// The welcome guide shown until it has been completed.
QWidget* makeOnboardingScreen(const ScreenContext& context);

// The sheet that reviews dropped or chosen items, over `parent`. Closing it
// by the window's own means (Escape, the close button) counts as dismissing.
QDialog* makeDropReviewSheet(const DropReview& review, const ScreenContext& context, QWidget* parent);

}  // namespace tidemark
