// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The removal safety rules written out plainly on path strings, apart from
// the program's own code, so randomized tests and fuzz targets can judge it.
// Links are left to the caller: these answer whether the place is allowed.

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tidemark::reference {

inline bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// "." and empty pieces dropped, ".." takes one piece back (never above "/").
inline std::string normalized(const std::string& path) {
  std::vector<std::string> pieces;
  std::string piece;
  auto take = [&] {
    if (piece == "..") {
      if (!pieces.empty()) pieces.pop_back();
    } else if (!piece.empty() && piece != ".") {
      pieces.push_back(piece);
    }
    piece.clear();
  };
  for (char c : path) {
    if (c == '/')
      take();
    else
      piece += c;
  }
  take();
  std::string result;
  for (const auto& p : pieces) result += "/" + p;
  return result.empty() ? "/" : result;
}

inline std::string lastPiece(const std::string& path) { return path.substr(path.rfind('/') + 1); }
inline std::string parentOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == 0 ? "/" : path.substr(0, slash);
}

inline std::string asciiLower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

inline bool isInside(const std::string& path, const std::string& folder) {
  const std::string f = normalized(folder);
  return startsWith(normalized(path), f == "/" ? f : f + "/") && normalized(path) != f;
}

inline bool safePathComponent(const std::string& text) {
  return !text.empty() && text.find('/') == std::string::npos && text[0] != '.' && text != "..";
}

// The name split once at a point, empty pieces left out: a ten-character
// team of A-Z and 0-9, then exactly the identifier.
inline bool groupContainer(const std::string& name, const std::string& bundleID) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (std::size_t i = 0; i < name.size() && pieces.empty(); ++i) {
    if (name[i] != '.') continue;
    if (i > start) pieces.push_back(name.substr(start, i - start));
    start = i + 1;
  }
  if (start < name.size()) pieces.push_back(name.substr(start));
  if (pieces.size() != 2 || pieces[0].size() != 10) return false;
  for (char c : pieces[0]) {
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return pieces[1] == bundleID;
}

inline constexpr std::array<const char*, 11> kProtectedPlaces = {"Library/Keychains",
                                                                 "Library/Mobile Documents",
                                                                 "Library/CloudStorage",
                                                                 "Library/Mail",
                                                                 "Library/Messages",
                                                                 "Library/Photos",
                                                                 "Library/Calendars",
                                                                 "Library/Application Support/AddressBook",
                                                                 "Library/Group Containers",
                                                                 "Library/Preferences",
                                                                 "Pictures/Photos Library.photoslibrary"};

// A standard item: two or more pieces below the home, none protected.
inline bool standardPlace(const std::string& path, const std::string& home) {
  const std::string p = normalized(path), h = normalized(home);
  if (!startsWith(p, h + "/")) return false;
  const std::string relative = p.substr(h.size() + 1);
  if (relative.find('/') == std::string::npos) return false;
  for (const char* entry : kProtectedPlaces) {
    if (relative == entry || startsWith(relative, std::string(entry) + "/")) return false;
  }
  return true;
}

// An app's leftover: a standard place, its own preferences file or one of
// its group containers.
inline bool leftoverPlace(const std::string& path, const std::string& bundleID, const std::string& home) {
  if (!safePathComponent(bundleID)) return false;
  if (standardPlace(path, home)) return true;
  const std::string p = normalized(path), h = normalized(home);
  if (p == h + "/Library/Preferences/" + bundleID + ".plist") return true;
  if (parentOf(p) == h + "/Library/Group Containers") return groupContainer(lastPiece(p), bundleID);
  return false;
}

// An app bundle below an application folder, not the system's, not this program.
inline bool appPlace(const std::string& path, const std::optional<std::string>& bundleID, const std::string& home,
                     const std::optional<std::string>& own) {
  const std::string p = normalized(path);
  const std::string name = lastPiece(p);
  const auto dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0 || asciiLower(name.substr(dot + 1)) != "app") return false;
  if (!startsWith(p, "/Applications/") && !startsWith(p, normalized(home) + "/Applications/")) return false;
  if (!bundleID) return true;
  if (startsWith(asciiLower(*bundleID), "com.apple.")) return false;
  return !(own && asciiLower(*own) == asciiLower(*bundleID));
}

}  // namespace tidemark::reference
