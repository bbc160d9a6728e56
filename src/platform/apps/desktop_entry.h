// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tidemark {

// The [Desktop Entry] group of a launcher (.desktop file), with the keys
// that tell which app it starts. Values are unescaped (\s \n \t \r \\).
struct DesktopEntry {
  std::filesystem::path file;  // where it was read from; empty when parsed from text
  // "org.gnome.Gedit.desktop": the path below its applications/ folder with
  // "/" turned into "-"; the file name when it lies in no such folder.
  std::string fileId;
  std::string type;                 // "Application", "Link", "Directory"
  std::string name;                 // localized for the locale it was read with
  std::optional<std::string> exec;  // the whole command line
  std::filesystem::path program;    // the program Exec runs (its first word, past `env VAR=…`)
  std::optional<std::string> tryExec;
  std::optional<std::string> icon;
  std::optional<std::string> startupWMClass;
  std::optional<std::string> flatpakId;             // X-Flatpak
  std::optional<std::string> snapInstanceName;      // X-SnapInstanceName
  std::map<std::string, std::string> appImageKeys;  // X-AppImage-* as written by integrators
  bool noDisplay = false;
  bool hidden = false;  // the entry is deleted, and hides any other with its id

  // fileId without ".desktop".
  std::string appId() const;
  bool isApplication() const { return type == "Application"; }

  bool operator==(const DesktopEntry&) const = default;
};

// The desktop-file id of `file` relative to `applicationsFolder`
// ("kde4/okular.desktop" -> "kde4-okular.desktop"); empty when not inside.
std::string desktopFileId(const std::filesystem::path& file, const std::filesystem::path& applicationsFolder);
// The same below the last folder named "applications" on the path, or the
// file name when there is none.
std::string desktopFileId(const std::filesystem::path& file);

// Parses launcher text for `locale` ("de_AT.UTF-8@euro", "" for none);
// absent when it has no [Desktop Entry] group.
std::optional<DesktopEntry> parseDesktopEntry(std::string_view text, std::string_view locale);

struct DesktopEntryRead {
  // Follow a link at the end of the path: launchers exported by Flatpak are
  // links, and reading one changes nothing. Off for files to be removed.
  bool followLink = false;
  std::filesystem::path applicationsFolder;  // for the id; empty: the last "applications" on the path
};

// Reads and parses one launcher. Fails (with `error`) for anything but a
// regular file of at most 1 MiB, and for text with no [Desktop Entry] group
// (std::errc::invalid_argument).
std::optional<DesktopEntry> readDesktopEntry(const std::filesystem::path& file, std::string_view locale,
                                             std::error_code& error, const DesktopEntryRead& how = {});

// The words of an Exec value after its quoting rules (the general escapes
// already undone); absent when a quote is left open.
std::optional<std::vector<std::string>> execWords(std::string_view exec);

// The locale launcher names are looked up for: LC_ALL, LC_MESSAGES, LANG,
// the first one set and not empty.
std::string messagesLocale();

}  // namespace tidemark
