// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "model/launch_options.h"

namespace tidemark::cli {

// A command to suggest, "tidemark-cli <words>", with the home and the layout
// the user gave (`given`), the home written so that a shell reads it back; a
// user who gave none needs none, and the system's layout needs no --layout.
// So is `history`, the history to read, when not empty.
std::string hintCommand(std::string_view words, const std::filesystem::path& home, const LaunchOptions& given,
                        const std::filesystem::path& history = {});

}  // namespace tidemark::cli
