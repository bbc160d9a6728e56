// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace tidemark {

// A byte count in the file style: decimal units (1 KB = 1,000 bytes), the
// largest unit that keeps the number below 1,000, zero spelled out.
// "Zero KB", "1 byte", "999 bytes", "2 KB", "1.5 MB", "1.23 GB".
std::string formatByteCount(std::int64_t bytes);

// How a count of nothing reads: "Zero KB" as on a Mac, or "0 bytes" as a
// Linux desktop's file manager writes it.
enum class ZeroBytes { zeroKB, counted };
std::string formatByteCount(std::int64_t bytes, ZeroBytes zero);

}  // namespace tidemark
