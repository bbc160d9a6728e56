// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

#include "rules/category_rule.h"

namespace tidemark {

// Reads and decodes a catalogue file, saying why when it gives no rules. A
// link is followed; anything but a regular file at its end (a folder, a FIFO
// that would never end) is refused without waiting. Never throws.
DecodedCatalogue readCatalogue(const std::filesystem::path& file);

}  // namespace tidemark
