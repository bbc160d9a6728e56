// SPDX-License-Identifier: GPL-3.0-or-later
// The open panel takes files, folders and app bundles alike.
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/temp_home.h"
#include "ui/shell/item_chooser.h"

namespace tidemark {
namespace {

// Drives the chooser without a user: it opens the panel, names a bundle and a plain file in one
// quoted string, accepts, and reads the answer back. A second test checks the folder it starts in,
// which depends on the machine.
TEST(ItemChooser, TakesFoldersAndBundlesAsAnswers) {
  test::TempDir dir;
  test::makeBundle(dir / "Old.app", {{"CFBundleIdentifier", "com.example.old"}});
  test::makeFile(dir / "notes.txt");
  ItemChooser chooser(dir.path());
  EXPECT_EQ(chooser.labelText(QFileDialog::Accept), "Choose");
  EXPECT_EQ(chooser.windowTitle(), "Choose apps, files or folders to remove");
  chooser.open();
  chooser.selectFile(QStringLiteral("\"Old.app\" \"notes.txt\""));
  chooser.accept();
  EXPECT_EQ(chooser.result(), QDialog::Accepted);
  auto chosen = chooser.chosen();
  // The order of the answer is not part of the promise. Sorted, "Old.app" comes before
  // "notes.txt", since capitals sort first.
  std::sort(chosen.begin(), chosen.end());
  EXPECT_EQ(chosen, (std::vector<std::filesystem::path>{dir / "Old.app", dir / "notes.txt"}));
}

TEST(ItemChooser, StartsInTheApplicationsFolder) {
  test::TempDir dir;
  const std::filesystem::path expected =
      std::filesystem::is_directory("/Applications") ? std::filesystem::path("/Applications") : dir.path();
  EXPECT_EQ(chooserStartFolder(dir.path()), expected);
  // The system folder wins when it exists, so the fallback can be tested only on a machine without
  // it: first the home itself, then its own Applications folder once that is there.
  if (!std::filesystem::is_directory("/Applications")) {
    std::filesystem::create_directories(dir / "Applications");
    EXPECT_EQ(chooserStartFolder(dir.path()), dir / "Applications");
  }
}

}  // namespace
}  // namespace tidemark
