// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/shell/shell_actions.h"

class QAction;
class QMainWindow;

namespace tidemark {

class AppModel;

// The main window's commands.
struct AppMenus {
  QAction* scan;
  QAction* chooseItems;
  QAction* settings;
  QAction* closeWindow;
  QAction* quit;
};

// File: "Scan" and "Choose Items to Remove…" (unavailable while a scan, a
// cleanup or an inspection runs), "Settings…", "Close Window" (the program
// stays in the tray) and "Quit".
AppMenus installMenus(QMainWindow& window, AppModel& model, const ShellActions& actions);

}  // namespace tidemark
