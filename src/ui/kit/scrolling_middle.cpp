// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/scrolling_middle.h"

#include <QEvent>
#include <QScrollBar>

namespace tidemark {
namespace {

// Room for a line of content and the scroll bar's arrows.
constexpr int kLeastHeight = 80;

}  // namespace

ScrollingMiddle::ScrollingMiddle(QWidget* content, QWidget* parent) : QScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewport()->setAutoFillBackground(false);
  content->setAutoFillBackground(false);
  setWidget(content);
  // Never a Tab stop: the area itself has no sign of the focus to show.
  // Tabbing to a control inside scrolls it into view, and the page and
  // arrow keys a control leaves unused still reach the area and scroll it.
  setFocusPolicy(Qt::NoFocus);
}

QSize ScrollingMiddle::sizeHint() const {
  const QWidget* content = widget();
  if (!content) return QScrollArea::sizeHint();
  QSize hint = content->sizeHint().expandedTo(content->minimumSizeHint());
  // Wrapped texts take the lines they need at the width they have.
  const int width = isVisible() ? viewport()->width() : hint.width();
  if (content->hasHeightForWidth()) hint.setHeight(content->heightForWidth(width));
  return hint;
}

QSize ScrollingMiddle::minimumSizeHint() const {
  const QWidget* content = widget();
  const int width = content ? content->minimumSizeHint().width() + verticalScrollBar()->sizeHint().width() : 0;
  return {width, kLeastHeight};
}

// A change inside the content changes what this area asks for.
bool ScrollingMiddle::eventFilter(QObject* watched, QEvent* event) {
  if (watched == widget() && event->type() == QEvent::LayoutRequest) updateGeometry();
  return QScrollArea::eventFilter(watched, event);
}

}  // namespace tidemark
