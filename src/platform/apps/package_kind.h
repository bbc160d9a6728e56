// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string_view>

namespace tidemark {

// True when a folder with this name is a package (an app, a bundle, a
// document package…): its lower-cased extension is one of the package kinds.
// Says nothing about whether the item is a folder; callers check that.
bool hasPackageExtension(std::string_view name);

// True when the item itself (links not followed) is a folder with a package extension.
bool isPackage(const std::filesystem::path& url);

}  // namespace tidemark
