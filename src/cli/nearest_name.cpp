// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/nearest_name.h"

#include <algorithm>

namespace tidemark::cli {

namespace {
// Edits from one word to the other, a swap of neighbours counting as one.
std::size_t editDistance(std::string_view a, std::string_view b) {
  // d[i][j] is the distance between the first i letters of a and the first j of b.
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
      // A swap costs one edit where two changes would cost two: "sacn" is 1 away from "scan".
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}
}  // namespace

std::optional<std::string> nearestName(std::string_view word, const std::vector<std::string>& names) {
  // Four letters allow one edit, seven allow two; shorter words still get one.
  const std::size_t allowed = std::max<std::size_t>(1, word.size() / 3);
  std::optional<std::string> nearest;
  // One past the limit, so a name must be within it to be taken.
  std::size_t best = allowed + 1;
  bool tie = false;
  for (const std::string& name : names) {
    const std::size_t distance = editDistance(word, name);
    if (distance < best) {
      best = distance;
      nearest = name;
      // A closer name ends a tie among farther ones.
      tie = false;
    } else if (distance == best) {
      // A name listed twice would tie with itself.
      tie = true;
    }
  }
  if (tie) return std::nullopt;
  return nearest;
}

}  // namespace tidemark::cli
