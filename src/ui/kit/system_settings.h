// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tidemark {

// Opens a pane of the system settings (see model/settings_links.h); a link
// that is no valid URL opens nothing.
void openSystemSettings(const QString& link);

}  // namespace tidemark
