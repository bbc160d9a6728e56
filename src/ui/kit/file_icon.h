// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>

#include <filesystem>

namespace tidemark {

// The icon the desktop shows for an item, `size` pixels square at the given
// pixel ratio: an app bundle's own icon (its Info.plist's CFBundleIconFile in
// Contents/Resources) where it has a readable one, else the file manager's
// icon for the file or folder. Cached per item and size; never null.
QPixmap fileIcon(const std::filesystem::path& item, int size, qreal devicePixelRatio = 1.0);

}  // namespace tidemark
