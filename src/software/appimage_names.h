// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/apps/desktop_entry.h"
#include "software/app_names.h"

namespace tidemark {

// An AppImage's file name without its version, architecture and extension,
// as AppImages are named when downloaded: "Zettel-2.1-x86_64.AppImage" and
// "Zettel_2.1_amd64.AppImage" give "Zettel", "LM_Studio-0.3.AppImage" gives
// "LM-Studio". Empty when nothing is left.
std::string appImageBaseName(std::string_view fileName);

// The names an AppImage keeps its folders under: those its own launcher
// gives (X-AppImage-Name, Name and StartupWMClass), read from inside it when
// that could be done, then its file name without version and architecture.
// All are names only, never ids.
std::vector<AppName> appImageNames(std::string_view fileName, const std::optional<DesktopEntry>& embedded);

}  // namespace tidemark
