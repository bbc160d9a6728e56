// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace tidemark {

// Why a path cannot serve as the home folder to scan and clean.
enum class HomeProblem {
  missing,       // nothing there
  notAFolder,    // a file or something else, or not an absolute path
  symbolicLink,  // a link, which may lead anywhere
  rootFolder,    // the root of the file system, where every path would count as inside
  unknown,       // none given: HOME is unset and the password database names none
};

// Absent when `home` is a real folder (an absolute path to a folder that is
// not a symbolic link) other than the root of the file system.
// An empty `home` is `unknown`.
std::optional<HomeProblem> homeFolderProblem(const std::filesystem::path& home);

// The current user's home: HOME when it is set and not empty, otherwise the
// password database's entry for the user; empty when neither names one.
std::filesystem::path currentUserHome();

// The owner of `home` when that is not the user this process acts as (its
// effective user): what it moved or created there would be the wrong user's,
// and the owner could be locked out of it. Absent for one's own home, and
// when `home` cannot be read.
std::optional<uid_t> foreignHomeOwner(const std::filesystem::path& home);

// The login name of `uid` from the password database, or its number.
std::string userName(uid_t uid);

}  // namespace tidemark
