// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/apps/bundle_info.h"

namespace tidemark {

// The program's own resources folder: share/tidemark beside the bin folder
// that holds the running executable (the same in the build and install trees).
std::filesystem::path resourceDirectory();

// A file in the resources folder ("rules.json", "Info.plist").
std::filesystem::path resourcePath(const std::string& name);

// The program's own bundle info (its Info.plist in the resources folder),
// read once.
const BundleInfo& mainBundle();

// The program's own bundle identifier, absent when it has none.
std::optional<std::string> ownBundleIdentifier();

}  // namespace tidemark
