#pragma once

#include <filesystem>
#include <optional>

namespace tidemark {

// Why a path cannot serve as the home folder to scan and clean.
enum class HomeProblem {
  missing,       // nothing there
  notAFolder,    // a file or something else, or not an absolute path
  symbolicLink,  // a link, which may lead anywhere
  rootFolder,    // the root of the file system, where every path would count as inside
};

// Absent when `home` is a real folder (an absolute path to a folder that is
// not a symbolic link) other than the root of the file system.
std::optional<HomeProblem> homeFolderProblem(const std::filesystem::path& home);

}  // namespace tidemark
