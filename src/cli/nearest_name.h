// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tidemark::cli {

// The one of `names` closest to a mistyped `word` (a letter left out, added,
// changed or two swapped, up to a third of its letters), for "did you mean
// ...?"; none when nothing is that close or two are equally close.
std::optional<std::string> nearestName(std::string_view word, const std::vector<std::string>& names);

}  // namespace tidemark::cli
