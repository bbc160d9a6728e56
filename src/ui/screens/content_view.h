// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <vector>

#include "ui/screens/screen_factory.h"

class QDropEvent;
class QMimeData;
class QVBoxLayout;

namespace tidemark {

class DropOverlay;
class FadingPicture;
class InspectionSpinner;

// The main window's content: the welcome guide until it has been completed,
// then the screen of the model's phase, swapped with a short cross-fade. It
// takes dropped files, shows the drop overlay and the inspection spinner,
// and holds the review sheet while the model has a drop review.
class ContentView : public QWidget {
  Q_OBJECT

 public:
  ContentView(ScreenContext context, QWidget* parent = nullptr);

  // The screen on show (for tests and the window's own use).
  QWidget* currentScreen() const { return screen_; }
  QDialog* dropReviewSheet() const { return sheet_; }

  // The local files among dragged or dropped data; other URLs are left out.
  static std::vector<std::filesystem::path> localFiles(const QMimeData* data);

  // At least 680 by 600 where the screen has room for it, else the room
  // there is: screens scroll their middles rather than growing the window.
  QSize minimumSizeHint() const override;
  // What the screen on show would like, within the room there is.
  QSize sizeHint() const override;
  // The most the window can give this view on its screen.
  void setRoom(QSize room);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void route();
  void showScreen(QWidget* screen, bool fade);
  bool dropsAllowed() const;
  void setDropTargeted(bool on);
  void updateOverlay();
  void followDropReview();
  void closeSheet();

  ScreenContext context_;
  QSize room_{QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
  QVBoxLayout* layout_;
  QPointer<QWidget> screen_;
  bool onboardingShown_ = false;
  AppModel::Phase shownPhase_ = AppModel::Phase::idle;
  bool isDropTargeted_ = false;
  FadingPicture* fade_;
  DropOverlay* overlay_;
  InspectionSpinner* spinner_;
  QPointer<QDialog> sheet_;
};

}  // namespace tidemark
