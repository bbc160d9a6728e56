// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QString>

#include <memory>

namespace tidemark {

// The application of the window, connected to the display. Where Qt cannot
// connect (no display at all, or one that does not answer) its platform
// plugin would end the process with a page about plugins; this says why in
// one line instead (noWindowText) and exits with status 1.
std::unique_ptr<QApplication> connectToDisplay(int& argc, char** argv);

// "cannot open a window: ..." naming the display the environment asks for
// and tidemark-cli, which needs none.
QString noWindowText();

}  // namespace tidemark
