// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/trash/held_trash.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/trash/trash_directories.h"
#include "support/temp_home.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

using Opener = std::function<std::optional<HeldTrash>(const fs::path& home, std::error_code&)>;

// An error the caller's variable still holds from an earlier call is not the
// opening's own: the Trash opens, and the variable says nothing went wrong.
TEST(HeldTrash, AnEarlierErrorInTheCallersVariableIsNoFailureOfItsOwn) {
  const std::vector<std::pair<const char*, Opener>> openers{
      {"home folder", [](const fs::path& home, std::error_code& error) { return HeldTrash::open(home, true, error); }},
      {"FreeDesktop",
       [](const fs::path& home, std::error_code& error) {
         return HeldTrash::openFreedesktop(home, homeTrashOf(home), true, error);
       }},
      {"FreeDesktop, as recorded",
       [](const fs::path& home, std::error_code& error) {
         fs::create_directories(homeTrashOf(home) / "files");
         fs::create_directories(homeTrashOf(home) / "info");
         return HeldTrash::openFreedesktop(home, homeTrashOf(home), HeldTrash::Opening::recorded, error);
       }},
  };
  for (const auto& [what, open] : openers) {
    TempDir home;
    std::error_code error = std::make_error_code(std::errc::io_error);
    const std::optional<HeldTrash> trash = open(home.path(), error);
    EXPECT_TRUE(trash) << what << ": " << error.message();
    EXPECT_FALSE(error) << what << ": " << error.message();
  }
}

}  // namespace
}  // namespace tidemark
