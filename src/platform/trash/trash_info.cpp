// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/trash/trash_info.h"

#include <time.h>

#include "platform/text/percent_encoding.h"

namespace tidemark {

namespace {

// Writes the text of a trash entry's info file and reads it back. The date stays plain text
// through parsing, so an entry with a missing or malformed date is still read, and only
// deletionTime turns it down.
constexpr std::string_view kGroup = "[Trash Info]";

}  // namespace

std::string trashInfoDate(std::time_t when) {
  std::tm local{};
  ::localtime_r(&when, &local);
  char text[32];
  return std::string(text, std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local));
}

std::string trashInfoText(std::string_view path, std::string_view date) {
  return std::string(kGroup) + "\nPath=" + uriPathEncoded(path) + "\nDeletionDate=" + std::string(date) + "\n";
}

std::optional<TrashInfo> parseTrashInfo(std::string_view text) {
  std::optional<std::string> path;
  std::optional<std::string> date;
  bool inGroup = false;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.starts_with('[')) {
      // Another group's header ends this one, so its keys are skipped.
      inGroup = line == kGroup;
      continue;
    }
    if (!inGroup) continue;
    // A first Path that does not decode is kept as empty, so a later one cannot take its place and
    // the file is rejected below.
    if (line.starts_with("Path=") && !path) path = percentDecoded(line.substr(5)).value_or("");
    if (line.starts_with("DeletionDate=") && !date) date = std::string(line.substr(13));
  }
  // "%00" decodes to a null byte, which would cut the path short in system calls.
  if (!path || path->empty() || path->find('\0') != std::string::npos) return std::nullopt;
  return TrashInfo{std::move(*path), date.value_or("")};
}

std::optional<std::time_t> deletionTime(const TrashInfo& info) {
  std::tm local{};
  const char* end = ::strptime(info.deletionDate.c_str(), "%Y-%m-%dT%H:%M:%S", &local);
  // Text after the seconds is refused too: "2026-12-17T09:30:00Z" leaves "Z".
  if (end == nullptr || *end != '\0') return std::nullopt;
  local.tm_isdst = -1;  // whichever the date falls in
  const std::time_t when = std::mktime(&local);
  if (when == static_cast<std::time_t>(-1)) return std::nullopt;
  return when;
}

}  // namespace tidemark
