#pragma once

#include <QPointer>
#include <QWidget>

#include "ui/screen_factory.h"

class QVBoxLayout;

namespace tidemark {

// The main window's content: the welcome guide until it has been completed,
// then the screen of the model's phase, swapped with a short cross-fade.
class ContentView : public QWidget {
  Q_OBJECT

 public:
  ContentView(ScreenContext context, QWidget* parent = nullptr);

  // The screen on show (for tests and the window's own use).
  QWidget* currentScreen() const { return screen_; }

  // At least 680 by 600, and as tall as the screen on show needs at that
  // width, so the window never squeezes what a screen gives a fixed size.
  QSize minimumSizeHint() const override;

 private:
  void route();
  void show(QWidget* screen, bool fade);
  void fadeOut(const QPixmap& picture);

  ScreenContext context_;
  QVBoxLayout* layout_;
  QPointer<QWidget> screen_;
  bool onboardingShown_ = false;
  AppModel::Phase shownPhase_ = AppModel::Phase::idle;
};

}  // namespace tidemark
