// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace tidemark {

// The items joined with "and" in the current locale's standard width
// ("A, B, and C" in English).
std::string formatList(const std::vector<std::string>& items);

}  // namespace tidemark
