// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tidemark {

// Parts of an item's detail are joined by " · " (space, middle dot, space).
inline constexpr const char* kDetailSeparator = " \u00B7 ";

// The present parts joined by the separator; absent when there are none.
std::optional<std::string> joinedDetail(const std::vector<std::string>& parts);

// The detail of a file found by a walk: the folder it lies in ("~/Downloads"),
// then its modification day when known.
std::string fileDetail(const std::filesystem::path& url, const std::filesystem::path& home,
                       std::optional<std::chrono::system_clock::time_point> modified);

// The content modification time of the item itself (links not followed).
std::optional<std::chrono::system_clock::time_point> modificationTime(const std::filesystem::path& url);

}  // namespace tidemark
