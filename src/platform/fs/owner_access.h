// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>

namespace tidemark {

// Gives a folder of the caller's own read, write and search permission for
// its owner where it lacks any, as file managers do before emptying such a
// folder from the Trash (Go's module cache is read-only on purpose). `fd`
// holds the folder itself, O_PATH included, so no link is ever followed; `st`
// is its metadata. Another user's folder, or anything that is not a folder,
// is left as it is. True when the folder now has that permission.
bool grantOwnerAccess(int fd, const struct stat& st);

}  // namespace tidemark
