// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell/tray/menu_bar_label.h"

#include "format/byte_count.h"
#include "model/disk_usage.h"
#include "ui/kit/ui_text.h"

namespace tidemark {

// Picks the tray's symbol and title from the disk figures, then words the tooltip from that title;
// an empty title, from missing figures or a switched-off setting, makes the tooltip the program's
// name.
MenuBarLabel makeMenuBarLabel(const std::optional<DiskSpace>& disk, bool showFreeSpace) {
  MenuBarLabel label;
  label.symbol = QString::fromLatin1(isAlmostFull(disk) ? kWarningSymbol : kDriveSymbol);
  if (disk && showFreeSpace) label.title = QString::fromStdString(formatByteCount(disk->available));
  return label;
}

QString menuBarToolTip(const MenuBarLabel& label, const QString& volumeName) {
  if (label.title.isEmpty()) return appDisplayName();
  if (volumeName.isEmpty()) return Tidemark::tr("%1 available on the disk of your home folder").arg(label.title);
  // Passing both texts to one arg call fills them in a single pass, so a volume named "%1" stays
  // as it is.
  return Tidemark::tr("%1 available on \u201c%2\u201d").arg(label.title, volumeName);
}

}  // namespace tidemark
