// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

namespace tidemark {

// The per-user folder for the program's own data inside `home`: the XDG
// default data folder (~/.local/share) on Linux, ~/Library/Application Support
// on macOS. Environment variables are not consulted.
std::filesystem::path applicationSupportFolder(const std::filesystem::path& home);

}  // namespace tidemark
