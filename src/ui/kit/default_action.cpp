// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/default_action.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeySequence>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>

namespace tidemark {
namespace {

// Check boxes are left out: Return in a form means its default, not a tick.
QAbstractButton* focusedButton(const QWidget* screen) {
  QWidget* focus = QApplication::focusWidget();
  if (!focus || focus->window() != screen->window() || !focus->isEnabled()) return nullptr;
  if (!qobject_cast<QPushButton*>(focus) && !qobject_cast<QToolButton*>(focus)) return nullptr;
  return static_cast<QAbstractButton*>(focus);
}

bool canClick(const QAbstractButton* button) { return button && button->isVisible() && button->isEnabled(); }

// The screen's starting button, held by the screen as a child.
class StartingFocus : public QObject {
 public:
  StartingFocus(QWidget* screen, QAbstractButton* starting) : QObject(screen), button(starting) {
    setObjectName(kName);
  }
  QPointer<QAbstractButton> button;
  static constexpr QLatin1StringView kName{"startingFocus"};
};

StartingFocus* startingFocusOf(const QWidget* screen) {
  // Not a Q_OBJECT class, so found by name rather than by type.
  return dynamic_cast<StartingFocus*>(screen->findChild<QObject*>(StartingFocus::kName, Qt::FindDirectChildrenOnly));
}

}  // namespace

QList<QShortcut*> routeReturn(QWidget* screen, std::function<QAbstractButton*()> defaultButton) {
  QList<QShortcut*> shortcuts;
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    auto* shortcut = new QShortcut(QKeySequence(key), screen, nullptr, nullptr, Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, screen, [screen, defaultButton] {
      if (QAbstractButton* focused = focusedButton(screen)) return focused->click();
      if (QAbstractButton* button = defaultButton(); canClick(button)) button->click();
    });
    shortcuts.append(shortcut);
  }
  return shortcuts;
}

QList<QShortcut*> setDefaultAction(QWidget* screen, QAbstractButton* button) {
  setStartingFocus(screen, button);
  if (screen->isWindow()) button->setFocus();  // taken when the window opens
  return routeReturn(screen, [button = QPointer<QAbstractButton>(button)] { return button.data(); });
}

void setStartingFocus(QWidget* screen, QAbstractButton* button) {
  if (StartingFocus* known = startingFocusOf(screen)) {
    known->button = button;
    return;
  }
  new StartingFocus(screen, button);
}

void focusScreen(QWidget* screen) {
  const StartingFocus* start = startingFocusOf(screen);
  QAbstractButton* button = start ? start->button.data() : nullptr;
  if (button && button->isEnabled() && button->isVisibleTo(screen)) {
    button->setFocus();
  } else {
    screen->setFocus();
  }
}

void setCancelAction(QAbstractButton* button) {
  // Scoped to the button: a hidden or disabled button takes no keys.
  auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), button, nullptr, nullptr, Qt::WindowShortcut);
  QObject::connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
}

}  // namespace tidemark
