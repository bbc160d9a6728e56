// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/button_ring.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace tidemark {
namespace {

// Moves the keyboard focus round a list of buttons and clicks the focused one, by filtering the
// key presses of each button added. Hidden and disabled buttons are passed over, and so are
// deleted ones, whose guarded pointers have become null but keep their place in the list.
bool canTakeFocus(const QAbstractButton* button) { return button && button->isVisible() && button->isEnabled(); }

}  // namespace

void ButtonRing::add(QAbstractButton* button) {
  button->setFocusPolicy(Qt::TabFocus);
  button->installEventFilter(this);
  buttons_.append(button);
}

void ButtonRing::focusFirst() {
  for (const auto& button : buttons_) {
    if (!canTakeFocus(button)) continue;
    button->setFocus(Qt::TabFocusReason);
    return;
  }
}

void ButtonRing::move(QAbstractButton* from, int step) {
  const int count = static_cast<int>(buttons_.size());
  const int start = static_cast<int>(buttons_.indexOf(from));
  for (int i = 1; i <= count; ++i) {
    // The double remainder wraps backwards too: from button 0 of 3 with step -1 it gives (-1 + 3)
    // % 3 = 2. The last round comes back to `from` itself, so the search ends even if no other
    // button can take the focus.
    const auto& next = buttons_[((start + step * i) % count + count) % count];
    if (!canTakeFocus(next)) continue;
    next->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return;
  }
}

// Tab reaches the filter before the button would hand it to the popup.
bool ButtonRing::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  auto* button = static_cast<QAbstractButton*>(watched);
  const auto* key = static_cast<QKeyEvent*>(event);
  // Shift is let through because Shift+Tab arrives as Backtab with it, and the keypad flag because
  // the keypad's Enter carries it. Other combinations, such as Ctrl+Tab, go on to the button.
  if (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) return false;
  switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Down: move(button, 1); return true;
    case Qt::Key_Backtab:
    case Qt::Key_Up: move(button, -1); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: button->click(); return true;
    default: return false;
  }
}

}  // namespace tidemark
