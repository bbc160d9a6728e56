// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace tidemark {

// Covers the main window while files are dragged over it: a dimmed window,
// a dashed frame and a short promise. It lets every event through to the
// window below.
class DropOverlay : public QWidget {
  Q_OBJECT

 public:
  explicit DropOverlay(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// The panel in the middle of the window while dropped items are inspected.
class InspectionSpinner : public QWidget {
  Q_OBJECT

 public:
  explicit InspectionSpinner(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace tidemark
