// SPDX-License-Identifier: GPL-3.0-or-later
#include "removal/reviewed_item.h"

#include "platform/fs/item_identity.h"
#include "scan/allocated_size.h"

namespace tidemark {

// Takes a snapshot of a path: its identity is read first, then its size is measured, and the scope
// is set to standard.
CleanupItem reviewedItem(const std::filesystem::path& url, std::string name, std::optional<std::string> detail) {
  const std::optional<ItemIdentity> identity = identityAt(url);
  return {url, std::move(name), allocatedSize(url), std::move(detail), CleanupScope::standard(), identity};
}

}  // namespace tidemark
