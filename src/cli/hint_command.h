#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tidemark::cli {

// A command to suggest, "tidemark-cli <words>", with the home the user gave
// (`homeGiven`) written so that a shell reads it back; a user who gave none
// needs none. So is `history`, the history to read, when not empty.
std::string hintCommand(std::string_view words, const std::filesystem::path& home, bool homeGiven,
                        const std::filesystem::path& history = {});

}  // namespace tidemark::cli
