// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <functional>

#include "rules/home_layout.h"

class QCheckBox;
class QLabel;

namespace tidemark {

class StoredSettings;

// The settings window: the tray item and its free-space text, the home
// layout, how the program's language is chosen, and the way back to the welcome guide. It
// reads and writes the stored settings only, and follows them when another
// window changes them.
class SettingsWindow : public QWidget {
  Q_OBJECT

 public:
  // `openMainWindow` brings the main window forward (for the welcome guide).
  // `texts` name the platform (the language paragraph); `layout` is the
  // home layout this start uses.
  SettingsWindow(StoredSettings& settings, std::function<void()> openMainWindow, QWidget* parent = nullptr,
                 const PlatformTexts& texts = HomeLayout::macosTexts(), const LayoutChoice& layout = {});

  // Says, in the tray's section, that the desktop offers no tray.
  void setTrayMissing(bool missing);

 protected:
  bool event(QEvent* event) override;

 private:
  void fitHeight();
  void showSettings();
  void showWelcomeGuideAgain();

  StoredSettings& settings_;
  std::function<void()> openMainWindow_;
  QCheckBox* showIcon_;
  QCheckBox* showFreeSpace_;  // null where the layout does not offer it
  QLabel* trayNote_;
  bool fitPending_ = false;
};

}  // namespace tidemark
