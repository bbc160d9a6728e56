// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace tidemark {

// Linux file names and program output are bytes; the records shown and stored
// as JSON need UTF-8 text.
bool isValidUtf8(std::string_view bytes);

// `bytes` with every invalid sequence replaced by U+FFFD (unchanged when valid).
std::string validUtf8(std::string_view bytes);

}  // namespace tidemark
