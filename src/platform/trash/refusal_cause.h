// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

namespace tidemark {

// Why Linux may have refused to move an item, as far as the item and its
// folder tell.
enum class RefusalCause {
  locked,              // immutable or append-only (chattr +i / +a), the item or its folder
  otherOwner,          // the item, or the folder it would leave, belongs to another user
  readOnlyFileSystem,  // mounted read-only
  unknown,
};

RefusalCause refusalCause(const std::filesystem::path& item);

}  // namespace tidemark
