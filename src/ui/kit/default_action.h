// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

#include <functional>

class QAbstractButton;
class QShortcut;
class QWidget;

namespace tidemark {

// Return and Enter while `screen` is shown in the active window: a focused
// push or tool button of that window answers them itself, as it answers
// Space; otherwise they click the button `defaultButton` names, when it is
// shown and enabled. Returns the shortcuts, to hold them while a dialog
// over the screen has the keys.
QList<QShortcut*> routeReturn(QWidget* screen, std::function<QAbstractButton*()> defaultButton);

// The screen's one default action: Return as above, and the focus starts on
// `button` whenever the screen is focused with focusScreen.
QList<QShortcut*> setDefaultAction(QWidget* screen, QAbstractButton* button);

// Where the focus starts when `screen` is focused with focusScreen. Unlike a
// focus proxy it leaves Tab alone: a proxy deep in the screen turned every
// Tab past the end back to it, and the controls before it were never reached.
void setStartingFocus(QWidget* screen, QAbstractButton* button);

// Gives the focus to the screen's starting button when it can take it, else
// to the screen.
void focusScreen(QWidget* screen);

// Escape clicks `button` while it is shown and enabled: the screen's cancel action.
void setCancelAction(QAbstractButton* button);

}  // namespace tidemark
