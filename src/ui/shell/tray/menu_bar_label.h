// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

#include "platform/fs/disk_space.h"

namespace tidemark {

// What the tray item shows: a symbol, and the free space as its title when
// there are figures and the user wants them.
inline constexpr const char* kDriveSymbol = "internaldrive";
inline constexpr const char* kWarningSymbol = "exclamationmark.triangle";

struct MenuBarLabel {
  QString symbol;  // "internaldrive", or the warning symbol when almost full
  QString title;   // the available bytes; empty for the symbol alone
};

MenuBarLabel makeMenuBarLabel(const std::optional<DiskSpace>& disk, bool showFreeSpace);

// What the free space in the tray stands for, said in full for its tooltip:
// the figure and the volume it is on (`volumeName`, the volume's label,
// may be empty). The program's name without a figure.
QString menuBarToolTip(const MenuBarLabel& label, const QString& volumeName);

}  // namespace tidemark
