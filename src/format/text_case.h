// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tidemark {

// Full Unicode lower-case mapping in the root locale. Bytes that are not
// valid UTF-8 are kept as they are (ASCII letters among them still lowered).
std::string lowercased(std::string_view utf8);

// Number of user-perceived characters (extended grapheme clusters).
std::size_t graphemeCount(std::string_view utf8);

}  // namespace tidemark
