// SPDX-License-Identifier: GPL-3.0-or-later
// Valve's KeyValues reader on arbitrary bytes: it never fails hard, keeps
// its nesting bound, and what it reads it writes back as text that reads
// the same.
#include <algorithm>
#include <cstdint>

#include "fuzz_check.h"
#include "software/key_values.h"

namespace {

using namespace tidemark;

std::size_t depthOf(const std::vector<KeyValues>& entries) {
  std::size_t deepest = 0;
  for (const KeyValues& entry : entries) {
    FUZZ_CHECK(!entry.value || entry.children.empty());
    if (!entry.value) deepest = std::max(deepest, 1 + depthOf(entry.children));
  }
  return deepest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto entries = parseKeyValues(fuzz::bytesOf(data, size));
  if (!entries) return 0;
  FUZZ_CHECK(depthOf(*entries) <= kMaxKeyValuesDepth);
  const std::string text = keyValuesText(*entries);
  FUZZ_CHECK(parseKeyValues(text) == entries);
  return 0;
}
