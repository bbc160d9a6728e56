// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "rules/cleanup_item.h"

namespace tidemark {

// An item offered for removal, measured, with the object it is now: only
// that very object is removed once the review is confirmed.
CleanupItem reviewedItem(const std::filesystem::path& url, std::string name, std::optional<std::string> detail);

}  // namespace tidemark
