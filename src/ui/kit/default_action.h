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
// `button` whenever the screen is given the focus.
QList<QShortcut*> setDefaultAction(QWidget* screen, QAbstractButton* button);

// Escape clicks `button` while it is shown and enabled: the screen's cancel action.
void setCancelAction(QAbstractButton* button);

}  // namespace tidemark
