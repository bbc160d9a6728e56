#pragma once

class QAbstractButton;

namespace tidemark {

// Return and Enter click `button` while its window is active and the button
// is shown and enabled: the one default action of a screen.
void setDefaultAction(QAbstractButton* button);

// Escape clicks `button` in the same way: the screen's cancel action.
void setCancelAction(QAbstractButton* button);

}  // namespace tidemark
