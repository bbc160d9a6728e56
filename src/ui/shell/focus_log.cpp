// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell/focus_log.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QWidget>

// Reports focus moves through a category that starts at warning level, so its info lines need a
// logging rule.
Q_LOGGING_CATEGORY(focusLog, "tidemark.focus", QtWarningMsg)

namespace tidemark {

void logFocusChanges() {
  // Decided once, at the call: rules changed later do not add the connection.
  if (!focusLog().isInfoEnabled()) return;
  QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
    if (now != nullptr) qCInfo(focusLog).noquote() << "focus:" << now->objectName();
  });
}

}  // namespace tidemark
