// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

namespace tidemark {

// What the tray item, the menus and the settings window ask of the program
// around them.
struct ShellActions {
  std::function<void()> openMainWindow;  // shown, raised and active
  std::function<void()> openSettings;
  std::function<void()> quit;  // waits for a running cleanup
};

}  // namespace tidemark
