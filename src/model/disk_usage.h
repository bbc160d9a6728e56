// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

#include "platform/fs/disk_space.h"

namespace tidemark {

// Bytes in use on the volume; never negative, even when a volume reports
// more available space than its size.
std::int64_t usedBytes(const DiskSpace& disk);

// The used part of the volume, 0 to 1. Absent without a disk or with a total
// below one byte; callers treat that as below every threshold.
std::optional<double> usedFraction(const std::optional<DiskSpace>& disk);

// From this used fraction on the disk counts as almost full.
inline constexpr double kAlmostFullFraction = 0.85;
bool isAlmostFull(const std::optional<DiskSpace>& disk);

}  // namespace tidemark
