#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tidemark {

// Entry names of one folder, hidden ones and links included, in listing
// order; none when it cannot be read.
std::vector<std::string> entryNames(const std::filesystem::path& folder);

}  // namespace tidemark
