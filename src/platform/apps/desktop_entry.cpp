// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/apps/desktop_entry.h"

#include <cstdlib>

#include "platform/fs/paths.h"
#include "platform/fs/regular_file.h"
#include "platform/text/text_lines.h"

namespace tidemark {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxLauncherSize = 1024 * 1024;
constexpr std::string_view kSuffix = ".desktop";

// The general escapes of string values; any other backslash stays.
std::string unescaped(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    // A backslash as the last character has nothing to escape and is kept as it is.
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    // The increment consumes the escaped character, so two backslashes followed by "s" give a
    // backslash and an "s", not a backslash and a space.
    switch (value[++i]) {
      case 's': out += ' '; break;
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case '\\': out += '\\'; break;
      default: out += '\\'; out += value[i];
    }
  }
  return out;
}

// The raw key=value lines of the first [Desktop Entry] group; the first
// occurrence of a key counts.
std::optional<std::map<std::string, std::string, std::less<>>> desktopEntryGroup(std::string_view text) {
  // Stays absent until the header is met, which lets the caller tell a missing group from one
  // without keys.
  std::optional<std::map<std::string, std::string, std::less<>>> group;
  bool inGroup = false;
  forEachLine(text, [&](std::string_view raw) {
    const std::string_view line = trimmedLine(raw);
    if (line.empty() || line.front() == '#') return true;
    if (line.front() == '[') {
      // The next header ends the group, so the keys of later groups, which may also be called Name
      // or Exec, never mix in.
      if (inGroup) return false;
      inGroup = line == "[Desktop Entry]";
      if (inGroup) group.emplace();
      return true;
    }
    const std::size_t equals = line.find('=');
    if (inGroup && equals != std::string_view::npos) {
      // The line splits at its first "=", so a value may hold more of them. Trimming comes before
      // unescaping; the other way round, a space written as \s at either end would be lost.
      // emplace leaves a key that is already there alone.
      group->emplace(std::string(trimmedLine(line.substr(0, equals))), unescaped(trimmedLine(line.substr(equals + 1))));
    }
    return true;
  });
  return group;
}

// Name[…] keys to try, most specific first: lang_COUNTRY@MODIFIER,
// lang_COUNTRY, lang@MODIFIER, lang.
std::vector<std::string> localizedKeys(std::string_view key, std::string_view locale) {
  std::string_view modifier;
  // The modifier stands last and is cut off first, then the encoding. "de_AT.UTF-8@euro" becomes
  // "de_AT" with "euro", and gives the keys Name[de_AT@euro], Name[de_AT], Name[de@euro] and
  // Name[de].
  if (const std::size_t at = locale.find('@'); at != std::string_view::npos) {
    modifier = locale.substr(at + 1);
    locale = locale.substr(0, at);
  }
  locale = locale.substr(0, std::min(locale.find('.'), locale.size()));
  if (locale.empty() || locale == "C" || locale == "POSIX") return {};
  const std::size_t underscore = locale.find('_');
  const std::string lang(locale.substr(0, underscore));
  // The country keeps its underscore, so it can be appended to the language directly.
  const std::string country = underscore == std::string_view::npos ? "" : std::string(locale.substr(underscore));
  std::vector<std::string> variants;
  if (!country.empty() && !modifier.empty()) variants.push_back(lang + country + "@" + std::string(modifier));
  if (!country.empty()) variants.push_back(lang + country);
  if (!modifier.empty()) variants.push_back(lang + "@" + std::string(modifier));
  variants.push_back(lang);
  for (auto& variant : variants) variant = std::string(key) + "[" + variant + "]";
  return variants;
}

}  // namespace

std::string DesktopEntry::appId() const {
  return fileId.ends_with(kSuffix) ? fileId.substr(0, fileId.size() - kSuffix.size()) : fileId;
}

std::string desktopFileId(const fs::path& file, const fs::path& applicationsFolder) {
  std::string relative = relativePath(file, applicationsFolder);
  for (char& c : relative) {
    if (c == '/') c = '-';
  }
  return relative;
}

std::string desktopFileId(const fs::path& file) {
  const fs::path path = standardized(file);
  fs::path folder;
  // The climb starts at the parent, so the "applications" folder nearest the file wins and a file
  // of that name does not count. The root is its own parent, which ends the loop.
  for (fs::path at = path.parent_path(); !at.empty() && at != at.parent_path(); at = at.parent_path()) {
    if (at.filename() == "applications") {
      folder = at;
      break;
    }
  }
  return folder.empty() ? path.filename().string() : desktopFileId(path, folder);
}

std::optional<std::vector<std::string>> execWords(std::string_view exec) {
  std::vector<std::string> words;
  // Absent between words, present but empty after an opening quote: this is how "" becomes an
  // empty word while a run of spaces adds none.
  std::optional<std::string> word;
  bool quoted = false;
  for (std::size_t i = 0; i < exec.size(); ++i) {
    const char c = exec[i];
    // A backslash escapes only inside quotes; elsewhere it is an ordinary character of the word.
    if (quoted && c == '\\' && i + 1 < exec.size()) {
      (*word) += exec[++i];
    } else if (c == '"') {
      // A quote does not end the word it stands in: a"b c"d is the single word "ab cd".
      quoted = !quoted;
      if (!word) word.emplace();
    } else if (!quoted && (c == ' ' || c == '\t' || c == '\n')) {
      if (word) words.push_back(std::move(*word));
      word.reset();
    } else {
      if (!word) word.emplace();
      *word += c;
    }
  }
  if (quoted) return std::nullopt;
  if (word) words.push_back(std::move(*word));
  return words;
}

std::optional<DesktopEntry> parseDesktopEntry(std::string_view text, std::string_view locale) {
  const auto group = desktopEntryGroup(text);
  if (!group) return std::nullopt;
  const auto value = [&](std::string_view key) -> std::optional<std::string> {
    const auto found = group->find(key);
    return found == group->end() ? std::nullopt : std::optional(found->second);
  };
  DesktopEntry entry;
  entry.type = value("Type").value_or("");
  entry.name = value("Name").value_or("");
  // The plain Name is already set and stays when no localized key matches; the first match is the
  // most specific one.
  for (const std::string& key : localizedKeys("Name", locale)) {
    if (auto name = value(key)) {
      entry.name = *name;
      break;
    }
  }
  entry.exec = value("Exec");
  entry.tryExec = value("TryExec");
  entry.icon = value("Icon");
  entry.startupWMClass = value("StartupWMClass");
  entry.flatpakId = value("X-Flatpak");
  entry.snapInstanceName = value("X-SnapInstanceName");
  // Only the exact text "true" counts; an absent key compares unequal and leaves the flag false.
  entry.noDisplay = value("NoDisplay") == "true";
  entry.hidden = value("Hidden") == "true";
  // The map is sorted, so keys with this prefix lie next to each other, and the loop can stop at
  // the first one without it.
  for (auto it = group->lower_bound("X-AppImage-"); it != group->end() && it->first.starts_with("X-AppImage-"); ++it) {
    entry.appImageKeys.insert(*it);
  }
  // An Exec with an open quote does not fail the entry: `exec` keeps its text and only `program`
  // stays empty.
  const auto words = entry.exec ? execWords(*entry.exec) : std::nullopt;
  std::size_t first = 0;
  // `env VAR=value … program` runs the program, not env.
  if (words && !words->empty() && fs::path((*words)[0]).filename() == "env") {
    // For `env A=1 /opt/x/app %U` this stops at index 2, and /opt/x/app is the program. When
    // nothing but assignments and options follow env, `first` reaches the end and `program` stays
    // empty.
    for (first = 1; first < words->size() &&
                    ((*words)[first].find('=') != std::string::npos || (*words)[first].starts_with('-'));) {
      ++first;
    }
  }
  if (words && first < words->size()) entry.program = (*words)[first];
  return entry;
}

std::optional<DesktopEntry> readDesktopEntry(const fs::path& file, std::string_view locale, std::error_code& error,
                                             const DesktopEntryRead& how) {
  fs::path target = file;
  if (how.followLink) {
    // Only the read goes through the resolved path. A dangling link fails here with the file
    // system's own error.
    target = fs::canonical(file, error);
    if (error) return std::nullopt;
  }
  const auto text = readRegularFile(target, error, kMaxLauncherSize);
  if (!text) return std::nullopt;
  auto entry = parseDesktopEntry(*text, locale);
  if (!entry) {
    error = std::make_error_code(std::errc::invalid_argument);
    return std::nullopt;
  }
  // The path as given is recorded, not the link's target: the id depends on the applications
  // folder the link lies in, and the target may lie somewhere else under another name.
  entry->file = file;
  entry->fileId = how.applicationsFolder.empty() ? desktopFileId(file) : desktopFileId(file, how.applicationsFolder);
  return entry;
}

std::string messagesLocale() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return value;
  }
  return {};
}

}  // namespace tidemark
