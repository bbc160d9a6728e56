// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tidemark {

// Whether the desktop asks for less motion, where its choice can be read from
// a file: GTK's "gtk-enable-animations" off (GTK 3 or 4 settings.ini) or
// KDE's animation speed set to instant. False when nothing says so.
bool desktopPrefersReducedMotion();

}  // namespace tidemark
