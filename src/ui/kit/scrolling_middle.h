// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QScrollArea>

namespace tidemark {

// The middle of a screen, scrolling when the window is shorter than its
// content. It asks for its content's whole height, so a window with room
// shows everything, and takes little when there is none. It never takes the
// focus; the keys its controls leave unused scroll it.
class ScrollingMiddle : public QScrollArea {
  Q_OBJECT

 public:
  // Takes `content`, which stretches to the area's width.
  explicit ScrollingMiddle(QWidget* content, QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace tidemark
