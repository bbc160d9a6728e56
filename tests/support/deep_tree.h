// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>

namespace tidemark::test {

// Builds a chain root/d/d/.../d `depth` folders deep with a 4 KB file "f" at
// every level, through descriptors so no path ever grows long. Returns the
// files' allocated bytes.
std::int64_t makeDeepChain(const std::filesystem::path& root, int depth);

// How many descriptors the process has open.
int openDescriptors();

}  // namespace tidemark::test
