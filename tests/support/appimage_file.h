// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>

namespace tidemark::test {

// Writes an AppImage of type 2 as appimagetool lays it out: an ELF runtime
// (a copy of /bin/true, never run) with a squashfs image appended whose top
// holds `launcherName` with `launcherText`, or, when `linked`, a link of that
// name into usr/share/applications. The file is made executable. False when
// mksquashfs is missing; the caller then skips.
bool writeAppImage(const std::filesystem::path& file, const std::string& launcherName, const std::string& launcherText,
                   bool linked = false);

// True when the tool that reads an AppImage's image is installed.
bool canReadAppImages();

}  // namespace tidemark::test
