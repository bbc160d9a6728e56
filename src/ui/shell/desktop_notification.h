// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tidemark {

// Shows a short message through the desktop's notification service; where
// none answers nothing is shown. Never waits.
void showDesktopNotification(const QString& title, const QString& body);

}  // namespace tidemark
