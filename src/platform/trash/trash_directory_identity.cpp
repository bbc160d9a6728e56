// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/trash/trash_directory_identity.h"

#include <sys/vfs.h>

#include <cstdio>
#include <cstring>

#include "platform/fs/item_identity.h"

namespace tidemark {

// Builds a trash directory's identity from one open descriptor and compares it with a recorded
// one, where the inode must agree even if an id or birth time is unknown.
bool TrashDirectoryIdentity::matches(const TrashDirectoryIdentity& now) const {
  if (!fileSystem.empty() && !now.fileSystem.empty() && fileSystem != now.fileSystem) return false;
  if (filesBirthTime && now.filesBirthTime && filesBirthTime != now.filesBirthTime) return false;
  return filesInode == now.filesInode;
}

std::string fileSystemIdOf(int fd) {
  struct statfs st {};
  if (::fstatfs(fd, &st) != 0) return {};
  int words[2];
  static_assert(sizeof words == sizeof st.f_fsid);
  std::memcpy(words, &st.f_fsid, sizeof words);
  // An all-zero id would look the same on unrelated file systems, so it is returned as empty,
  // which matches() does not compare.
  if (words[0] == 0 && words[1] == 0) return {};
  // Two words of eight digits and the final null: 0x1a and 0x2 give "0000001a00000002".
  char text[17];
  std::snprintf(text, sizeof text, "%08x%08x", static_cast<unsigned>(words[0]), static_cast<unsigned>(words[1]));
  return text;
}

std::optional<TrashDirectoryIdentity> trashDirectoryIdentityOf(int filesFd) {
  const std::optional<ItemState> state = stateOf(filesFd);
  if (!state) return std::nullopt;
  return TrashDirectoryIdentity{fileSystemIdOf(filesFd), state->identity.inode, state->birthTime};
}

}  // namespace tidemark
