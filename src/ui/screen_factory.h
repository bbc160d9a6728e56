#pragma once

#include "model/app_model.h"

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

}  // namespace tidemark
