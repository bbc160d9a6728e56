// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/apps/desktop_entry.h"

namespace tidemark {

// Where the file system image of an AppImage of type 2 begins: right after
// its ELF runtime (the section headers come last), where the squashfs
// superblock ("hsqs") must stand. Absent for anything else.
std::optional<std::uint64_t> appImageImageOffset(const std::filesystem::path& appImage);

// unsquashfs where Debian's squashfs-tools puts it, or found on `searchPath`;
// empty when neither has it.
std::filesystem::path findUnsquashfs(std::string_view searchPath);

// The launcher an AppImage carries at the top of its image, read with
// `unsquashfs` (the AppImage itself never runs). Absent when the tool is
// empty, the file is no AppImage of type 2 or holds no launcher. A launcher
// that is a link inside the image is followed once.
std::optional<DesktopEntry> embeddedDesktopEntry(const std::filesystem::path& appImage,
                                                 const std::filesystem::path& unsquashfs);

}  // namespace tidemark
