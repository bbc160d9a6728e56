#pragma once

#include <filesystem>
#include <system_error>

namespace tidemark {

// Deletes a file, a symbolic link or a folder with everything in it, for good.
// Symbolic links are removed, never followed: a link inside a folder (or put
// in place of a subfolder while the removal runs) cannot lead it outside.
// Goes on past entries it cannot remove and returns the first error.
std::error_code removeItem(const std::filesystem::path& item);

}  // namespace tidemark
