// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <system_error>

namespace tidemark {

// Opens the folder `relative` below the folder open as `topFd`, one name at a
// time and never through a symbolic link, so it lies where its path says;
// with `create`, missing folders are made on the way (with `mode`, less the
// umask). Returns the descriptor, or -1 with `error` set (ELOOP for a link,
// ENOTDIR for a non-folder).
int openFolderBelow(int topFd, const std::filesystem::path& relative, bool create, std::error_code& error,
                    unsigned mode = 0777);

}  // namespace tidemark
