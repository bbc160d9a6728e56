// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace tidemark {

// An integer in the current locale ("1,234" in English).
std::string formatInteger(std::int64_t value);

// A fraction (0.42) as a whole percentage in the current locale ("42%").
std::string formatPercent(double fraction);

}  // namespace tidemark
