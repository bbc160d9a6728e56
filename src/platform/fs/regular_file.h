// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

namespace tidemark {

// The error of a file that must be a regular file and is something else: a
// symbolic link, a FIFO, a socket, a device or a folder.
std::error_code notRegularFileError();

// Opens `file` (open(2) `flags`, `mode` when it may be created) only when it
// is a regular file reached without following a link at its end. Never
// waits: a FIFO put in its place fails at once instead of blocking until a
// writer or reader comes. Returns -1 with `error` set otherwise.
int openRegularFile(const std::filesystem::path& file, int flags, std::error_code& error, unsigned mode = 0600);
// As above, `file` taken in the folder open as `folderFd`.
int openRegularFileAt(int folderFd, const std::filesystem::path& file, int flags, std::error_code& error,
                      unsigned mode = 0600);

// The whole content of a regular file opened as above; absent with `error`
// set (ENOENT when missing, `notRegularFileError()` for anything else there,
// EFBIG when it holds more than `maxSize` bytes, ENOMEM when no memory could
// be had for it).
std::optional<std::string> readRegularFile(const std::filesystem::path& file, std::error_code& error,
                                           std::size_t maxSize = std::numeric_limits<std::size_t>::max());
std::optional<std::string> readRegularFileAt(int folderFd, const std::filesystem::path& file, std::error_code& error,
                                             std::size_t maxSize = std::numeric_limits<std::size_t>::max());

}  // namespace tidemark
