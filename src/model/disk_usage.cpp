// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/disk_usage.h"

#include <algorithm>

namespace tidemark {

// Turns a volume's total and available bytes into a used share and an almost-full answer, each
// function building on the one before.
std::int64_t usedBytes(const DiskSpace& disk) { return std::max<std::int64_t>(disk.total - disk.available, 0); }

std::optional<double> usedFraction(const std::optional<DiskSpace>& disk) {
  if (!disk || disk->total < 1) return std::nullopt;
  return std::min(static_cast<double>(usedBytes(*disk)) / static_cast<double>(disk->total), 1.0);
}

bool isAlmostFull(const std::optional<DiskSpace>& disk) {
  const auto fraction = usedFraction(disk);
  // With 100 bytes in total and 15 available the fraction is 0.85, which already counts.
  return fraction && *fraction >= kAlmostFullFraction;
}

}  // namespace tidemark
