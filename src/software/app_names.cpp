// SPDX-License-Identifier: GPL-3.0-or-later
#include "software/app_names.h"

#include <algorithm>
#include <array>
#include <filesystem>

#include "format/text_case.h"
#include "rules/safety_rules.h"

namespace tidemark {

namespace {

// Programs that run some other app: their name says nothing about it.
constexpr std::array<std::string_view, 14> kRunnerPrograms = {"env",    "sh",      "bash",   "flatpak", "snap",
                                                              "python", "python3", "perl",   "java",    "mono",
                                                              "wine",   "sudo",    "pkexec", "xdg-open"};

// Unset and empty texts are both dropped here, so the callers can pass optional launcher fields
// straight on.
void addName(std::vector<AppName>& names, const std::optional<std::string>& text, NameSource source) {
  if (text && !text->empty()) names.push_back({*text, source});
}

}  // namespace

std::string foldedName(std::string_view name) {
  std::string folded = lowercased(name);
  // Replaces byte by byte without joining runs: "LM_Studio App" gives "lm-studio-app", but "a__b"
  // gives "a--b". In UTF-8 neither byte can be part of a longer character.
  std::replace_if(
      folded.begin(), folded.end(), [](char c) { return c == '_' || c == ' '; }, '-');
  return folded;
}

// Compares the whole name, case included: "python3" is found, "python3.11" is not.
bool isRunnerProgram(std::string_view programName) {
  return std::find(kRunnerPrograms.begin(), kRunnerPrograms.end(), programName) != kRunnerPrograms.end();
}

bool AppName::isExactId() const { return source == NameSource::desktopId || source == NameSource::flatpakId; }

// Two names are duplicates only when text and source both agree. "gimp" as desktopId and "gimp" as
// exec both stay, because the match by source looks for each separately.
AppNames::AppNames(std::vector<AppName> names) {
  for (AppName& name : names) {
    // A name that could not be one folder ("a/b", ".", "..") never matches.
    if (!isSafePathComponent(name.text) || std::find(names_.begin(), names_.end(), name) != names_.end()) continue;
    // Must come before the move below, which empties name.text. Both lists grow together, so index
    // i means the same name in each.
    folded_.push_back(foldedName(name.text));
    names_.push_back(std::move(name));
  }
}

AppNames AppNames::of(const DesktopEntry& launcher, const std::optional<std::string>& package) {
  std::vector<AppName> names;
  const std::string id = launcher.appId();
  addName(names, id, NameSource::desktopId);
  addName(names, launcher.flatpakId, NameSource::flatpakId);
  // "org.gnome.Gedit" also gives "Gedit". An id without a dot adds nothing more, and one ending in
  // a dot gives an empty part that addName drops.
  if (const std::size_t dot = id.rfind('.'); dot != std::string::npos) {
    addName(names, id.substr(dot + 1), NameSource::idLastPart);
  }
  const std::string program = launcher.program.filename().string();
  if (!isRunnerProgram(program)) addName(names, program, NameSource::exec);
  addName(names, launcher.startupWMClass, NameSource::wmClass);
  // An icon given by its path names a file, not the app.
  if (launcher.icon && launcher.icon->find('/') == std::string::npos) addName(names, launcher.icon, NameSource::icon);
  addName(names, package, NameSource::package);
  return AppNames(std::move(names));
}

// A match by name only is remembered while the search goes on, since the same folded text may come
// later as an exact id, which wins at once. Nothing is returned when no name fits.
std::optional<NameMatch> AppNames::match(std::string_view component) const {
  const std::string folded = foldedName(component);
  std::optional<NameMatch> found;
  for (std::size_t i = 0; i < names_.size(); ++i) {
    if (folded_[i] != folded) continue;
    if (names_[i].isExactId()) return NameMatch::exactId;
    found = NameMatch::nameOnly;
  }
  return found;
}

std::optional<NameMatch> AppNames::match(std::string_view component, NameSource source) const {
  const std::string folded = foldedName(component);
  for (std::size_t i = 0; i < names_.size(); ++i) {
    // The source only decides whether there is a match; the rating looks at all names again. An
    // icon "org.gimp.GIMP" that equals the desktop id is thus rated exactId, not nameOnly.
    if (names_[i].source == source && folded_[i] == folded) return match(component);
  }
  return std::nullopt;
}

}  // namespace tidemark
