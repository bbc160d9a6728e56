// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tidemark {

// Links to panes of the system settings, opened with openSystemSettings (ui/kit).
// The list of apps with Full Disk Access.
inline constexpr const char* kFullDiskAccessSettingsLink =
    "x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles";
// The storage overview.
inline constexpr const char* kStorageSettingsLink = "x-apple.systempreferences:com.apple.settings.Storage";

}  // namespace tidemark
