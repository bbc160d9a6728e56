#pragma once

#include <QWidget>

#include <functional>

class QCheckBox;

namespace tidemark {

class StoredSettings;

// The settings window: the tray item and its free-space text, how the
// program's language is chosen, and the way back to the welcome guide. It
// reads and writes the stored settings only, and follows them when another
// window changes them.
class SettingsWindow : public QWidget {
  Q_OBJECT

 public:
  // `openMainWindow` brings the main window forward (for the welcome guide).
  SettingsWindow(StoredSettings& settings, std::function<void()> openMainWindow, QWidget* parent = nullptr);

 private:
  void showSettings();
  void showWelcomeGuideAgain();

  StoredSettings& settings_;
  std::function<void()> openMainWindow_;
  QCheckBox* showIcon_;
  QCheckBox* showFreeSpace_;
};

}  // namespace tidemark
