// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>

#include "ui/screens/screen_factory.h"

namespace tidemark {

class ContentView;

// The one main window: titled with the program's name. It fits its screen:
// never larger than the available area, growing (within it) when a screen
// wants more height and giving that height back when it no longer does.
class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(ScreenContext context, QWidget* parent = nullptr);

  ContentView* content() const { return content_; }
  // Shows, un-minimises and raises the window.
  void bringForward();

  // Fits the window to its screen and its content now.
  void fitToScreen();

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void scheduleFit();
  int chromeHeight() const;

  ContentView* content_;
  bool fitPending_ = false;
  // The window height the screen on show last wanted (-1: not known yet).
  int lastWanted_ = -1;
  // The height the user gave the window, if any.
  int userHeight_ = 0;
  // The height last asked for, to tell a user's resize from the window's own.
  int askedHeight_ = 0;
};

}  // namespace tidemark
