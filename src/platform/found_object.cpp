/*
 * Decides whether an entry is still the object recorded earlier, by comparing its present state
 * with the record.
 */
#include "platform/found_object.h"

#include <cerrno>

#include "platform/file_problem.h"

namespace tidemark {

bool isFoundObject(const ItemIdentity& recorded, const ItemState& now) {
  const bool sameObject = now.identity.device == recorded.device && now.identity.inode == recorded.inode;
  // Without a birth time, device and inode decide alone; a birth time equal to the recorded change
  // time still passes.
  return sameObject && !(now.birthTime && *now.birthTime > recorded.changeTime);
}

std::error_code checkFoundObject(int folderFd, const char* name, const std::optional<ItemIdentity>& found) {
  if (!found) return {};
  const std::optional<ItemState> now = stateAt(folderFd, name);
  if (!now) return {errno, std::system_category()};
  return isFoundObject(*found, *now) ? std::error_code() : make_error_code(FileProblem::itemReplaced);
}

}  // namespace tidemark
