// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace tidemark {

// Where a shell would find `program`: a path with a "/" as it is, a bare
// name in the first absolute folder of `searchPath` (a $PATH value) that
// holds an executable regular file of that name. Absent when none does.
std::optional<std::filesystem::path> findProgram(std::string_view program, std::string_view searchPath);

}  // namespace tidemark
