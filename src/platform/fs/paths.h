// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>

namespace tidemark {

// Lexically normalised absolute path: "." and ".." removed, no trailing
// slash, symbolic links left alone. Every path comparison goes through it.
std::filesystem::path standardized(const std::filesystem::path& path);

// True when the standardized `path` begins with the standardized `folder`
// followed by "/" (the folder itself is not inside itself). Nothing is inside
// "/" by this test, so a home of "/" holds nothing that may be removed.
bool isInside(const std::filesystem::path& path, const std::filesystem::path& folder);

// The path below `folder` ("Library/Caches/x"), or empty when not inside.
std::string relativePath(const std::filesystem::path& path, const std::filesystem::path& folder);

// Orders standardized paths by their bytes. For standardized paths this is
// the same equality as comparing component by component, at a fraction of
// the cost, which large sets of item URLs need.
struct BytewisePathLess {
  bool operator()(const std::filesystem::path& a, const std::filesystem::path& b) const {
    return a.native() < b.native();
  }
};

// Lower-cased extension without the point, ASCII only ("APP" -> "app").
std::string lowercaseExtension(const std::filesystem::path& path);

}  // namespace tidemark
