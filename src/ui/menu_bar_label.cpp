/*
 * Picks the symbol from the disk's state, and sets a title only when the free space is both known
 * and wanted.
 */
#include "ui/menu_bar_label.h"

#include "format/byte_count.h"
#include "model/disk_usage.h"

namespace tidemark {

MenuBarLabel makeMenuBarLabel(const std::optional<DiskSpace>& disk, bool showFreeSpace) {
  MenuBarLabel label;
  label.symbol = QString::fromLatin1(isAlmostFull(disk) ? kWarningSymbol : kDriveSymbol);
  if (disk && showFreeSpace) label.title = QString::fromStdString(formatByteCount(disk->available));
  return label;
}

}  // namespace tidemark
