// SPDX-License-Identifier: GPL-3.0-or-later
#include "software/appimage_names.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "format/text_case.h"

namespace tidemark {

namespace {

// What download pages put after the version; "x86_64" and "x86-64" split in two.
constexpr std::array<std::string_view, 12> kArchitectures = {"x86",   "amd64", "x64",  "aarch64", "arm64", "armhf",
                                                             "armv7", "i386",  "i686", "linux",   "64",    "32"};

// Only the first character after an optional "v" has to be a digit: "2.1", "v3" and "7zip" all
// pass, while "v" alone leaves nothing and fails. The cast is needed because isdigit is undefined
// for negative char values.
bool isVersion(std::string_view word) {
  if (word.starts_with('v') || word.starts_with('V')) word.remove_prefix(1);
  return !word.empty() && std::isdigit(static_cast<unsigned char>(word.front()));
}

bool isArchitecture(std::string_view word) {
  const std::string lower = lowercased(word);
  return std::find(kArchitectures.begin(), kArchitectures.end(), lower) != kArchitectures.end();
}

void add(std::vector<AppName>& names, const std::string& text) {
  if (!text.empty()) names.push_back({text, NameSource::appImage});
}

}  // namespace

// Takes words off the front until one ends the name. "Zettel-2.1-x86_64.AppImage" loses its
// extension, keeps "Zettel" and stops at "2.1", so the rest is never looked at.
std::string appImageBaseName(std::string_view fileName) {
  if (lowercased(fileName).ends_with(".appimage")) fileName.remove_suffix(std::string_view(".AppImage").size());
  std::string base;
  while (!fileName.empty()) {
    const std::size_t end = std::min(fileName.find_first_of("-_"), fileName.size());
    // The first word kept is never tested, so a name may begin with a digit: "7zip-2.1" gives
    // "7zip".
    const std::string_view word = fileName.substr(0, end);
    // The name ends where the version or the architecture begins.
    if (!base.empty() && (isVersion(word) || isArchitecture(word))) break;
    // Empty words, from a leading or doubled separator, are skipped, so the result has single "-"
    // between words.
    if (!word.empty()) base += (base.empty() ? "" : "-") + std::string(word);
    // After the last word end + 1 lies past the end, and removing more than is left would be
    // undefined.
    fileName.remove_prefix(std::min(end + 1, fileName.size()));
  }
  return base;
}

// The same text may be listed more than once here; the AppNames constructor drops the repeats.
// Without an embedded launcher only the file name counts.
std::vector<AppName> appImageNames(std::string_view fileName, const std::optional<DesktopEntry>& embedded) {
  std::vector<AppName> names;
  if (embedded) {
    if (auto own = embedded->appImageKeys.find("X-AppImage-Name"); own != embedded->appImageKeys.end()) {
      add(names, own->second);
    }
    add(names, embedded->name);
    add(names, embedded->startupWMClass.value_or(""));
  }
  add(names, appImageBaseName(fileName));
  return names;
}

}  // namespace tidemark
