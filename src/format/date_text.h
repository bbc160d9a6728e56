// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <string>

namespace tidemark {

// The day of `time` in the process's time zone, abbreviated date style of
// the current locale, without time ("Dec 16, 2026" in English).
std::string formatMediumDate(std::chrono::system_clock::time_point time);

}  // namespace tidemark
