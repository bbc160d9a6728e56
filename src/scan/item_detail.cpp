// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/item_detail.h"

#include <sys/stat.h>

#include "format/date_text.h"
#include "rules/safety_rules.h"
#include "scan/tree_walk.h"

namespace tidemark {

std::optional<std::string> joinedDetail(const std::vector<std::string>& parts) {
  // No parts gives an absent detail rather than an empty text.
  if (parts.empty()) return std::nullopt;
  std::string text = parts.front();
  // The separator goes before each part from the second on, so two parts "~/Downloads" and "X"
  // become "~/Downloads · X".
  for (std::size_t i = 1; i < parts.size(); ++i) text.append(kDetailSeparator).append(parts[i]);
  return text;
}

std::string fileDetail(const std::filesystem::path& url, const std::filesystem::path& home,
                       std::optional<std::chrono::system_clock::time_point> modified) {
  std::vector<std::string> parts{locationDetail(url, home)};
  if (modified) parts.push_back(formatMediumDate(*modified));
  // The location is put in unconditionally, so the list has at least one part and the result is
  // present to dereference.
  return *joinedDetail(parts);
}

std::optional<std::chrono::system_clock::time_point> modificationTime(const std::filesystem::path& url) {
  struct stat st {};
  // A link reports its own time, and an item that cannot be examined has none.
  if (::lstat(url.c_str(), &st) != 0) return std::nullopt;
  return timePointOf(st.st_mtim);
}

}  // namespace tidemark
