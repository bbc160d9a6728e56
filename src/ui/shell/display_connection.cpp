// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell/display_connection.h"

#include <cstdlib>
#include <iostream>

namespace tidemark {

namespace {

// What Qt says while it connects: kept back, so that a failure is one line.
QStringList& heldMessages() {
  static QStringList messages;
  return messages;
}

// A fatal message while connecting counts as the failure to open a window; anything milder is
// formatted now and kept for connectToDisplay() to print.
void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg) {
    heldMessages().append(qFormatLogMessage(type, context, message));
    return;
  }
  std::cerr << "tidemark: " << noWindowText().toStdString() << '\n';
  // Leaves without running static destructors or exit handlers, as the QApplication is still being
  // constructed; returning would let Qt abort.
  std::_Exit(1);
}

}  // namespace

QString noWindowText() {
  const QString x11 = qEnvironmentVariable("DISPLAY");
  const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
  QString why = QStringLiteral("no display is set (DISPLAY and WAYLAND_DISPLAY are empty)");
  if (!wayland.isEmpty()) why = QStringLiteral("the Wayland display \"%1\" does not answer").arg(wayland);
  // Checked last, so DISPLAY wins when both are set: with ":0" and "wayland-0" the text names
  // ":0".
  if (!x11.isEmpty()) why = QStringLiteral("the display \"%1\" does not answer").arg(x11);
  return QStringLiteral(
             "cannot open a window: %1; tidemark-cli does the same without one "
             "(\"tidemark-cli --help\")")
      .arg(why);
}

std::unique_ptr<QApplication> connectToDisplay(int& argc, char** argv) {
  // The handler covers the constructor only; the previous one is back before the held messages are
  // printed.
  const QtMessageHandler previous = qInstallMessageHandler(holdMessage);
  auto app = std::make_unique<QApplication>(argc, argv);
  qInstallMessageHandler(previous);
  for (const QString& message : heldMessages()) std::cerr << message.toStdString() << '\n';
  heldMessages().clear();
  return app;
}

}  // namespace tidemark
