// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tidemark {

// Finds what an app left in the home Library, by its bundle identifier and
// its names. Looks only at fixed places; never walks a tree or measures.
struct AppLeftoverFinder {
  struct Leftover {
    // Built by appending to `home`, not standardized.
    std::filesystem::path url;
    // Found only through one of the app's names, or through an identifier
    // without a dot, which says no more than a name.
    bool isNameMatchOnly = false;

    bool operator==(const Leftover&) const = default;
  };

  std::filesystem::path home;

  // Each existing place once, identifier places first. An unsafe identifier
  // gives nothing; unreadable folders and unsafe or short names are skipped.
  std::vector<Leftover> findLeftovers(const std::string& bundleID, const std::vector<std::string>& names) const;
};

}  // namespace tidemark

template <>
struct std::hash<tidemark::AppLeftoverFinder::Leftover> {
  std::size_t operator()(const tidemark::AppLeftoverFinder::Leftover& l) const {
    return std::filesystem::hash_value(l.url) * 31 + static_cast<std::size_t>(l.isNameMatchOnly);
  }
};
