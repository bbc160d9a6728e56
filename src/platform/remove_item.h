#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>

#include "platform/item_identity.h"

namespace tidemark {

// Deletes a file, a symbolic link or a folder with everything in it, for good.
// Symbolic links are removed, never followed: a link inside a folder (or put
// in place of a subfolder while the removal runs) cannot lead it outside.
// Goes on past entries it cannot remove and returns the first error.
std::error_code removeItem(const std::filesystem::path& item);

// Asked between batches of a removal; false stops it.
using KeepRemoving = std::function<bool()>;

// Deletes the entry `name` of the folder open as `folderFd` the same way.
// With `expected`, only when the entry is still that very item (else
// FileProblem::itemReplaced). A folder tree is emptied in batches; between
// them the removal makes sure the tree still hangs at `name` in that folder
// and asks `keepGoing`, and stops at once (FileProblem::itemMovedAway) when
// either fails: what was moved elsewhere meanwhile is left as it is then.
std::error_code removeEntryAt(int folderFd, const std::string& name, const std::optional<ItemIdentity>& expected,
                              const KeepRemoving& keepGoing = {});

}  // namespace tidemark
