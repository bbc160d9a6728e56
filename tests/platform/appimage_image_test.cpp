// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/apps/appimage_image.h"

#include <gtest/gtest.h>

#include "support/appimage_file.h"
#include "support/temp_home.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLauncher =
    "[Desktop Entry]\nType=Application\nName=Zettel Notes\nExec=zettel %U\nStartupWMClass=zettel-notes\n"
    "X-AppImage-Name=Zettel\n";

class AppImageImage : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::canReadAppImages()) GTEST_SKIP() << "squashfs-tools is not installed";
  }
  fs::path unsquashfs() const { return findUnsquashfs("/usr/bin:/usr/sbin:/bin:/sbin"); }
  test::TempDir dir;
};

// The launcher at the image's top is read whether it is a file or, as
// linuxdeploy writes it, a link into usr/share/applications.
TEST_F(AppImageImage, ReadsTheLauncherAtTheTopOfTheImage) {
  for (const bool linked : {false, true}) {
    const fs::path file = dir.path() / (linked ? "Linked.AppImage" : "Plain.AppImage");
    ASSERT_TRUE(test::writeAppImage(file, "zettel.desktop", kLauncher, linked));
    EXPECT_TRUE(appImageImageOffset(file).has_value());
    const auto entry = embeddedDesktopEntry(file, unsquashfs());
    ASSERT_TRUE(entry.has_value()) << file;
    EXPECT_EQ(entry->name, "Zettel Notes");
    EXPECT_EQ(entry->startupWMClass, "zettel-notes");
    EXPECT_EQ(entry->appImageKeys.at("X-AppImage-Name"), "Zettel");
  }
}

// Anything but an ELF with a squashfs right after it, and a missing tool,
// give nothing, and nothing is ever run.
TEST_F(AppImageImage, NothingWithoutAnImageOrTheTool) {
  const fs::path script = dir.path() / "Script.AppImage";
  test::writeText(script, "#!/bin/sh\ntouch ran\n");
  const fs::path bareElf = dir.path() / "Elf.AppImage";
  fs::copy_file("/bin/true", bareElf);
  for (const fs::path& file : {script, bareElf, dir.path() / "missing.AppImage"}) {
    EXPECT_EQ(appImageImageOffset(file), std::nullopt) << file;
    EXPECT_EQ(embeddedDesktopEntry(file, unsquashfs()), std::nullopt) << file;
  }
  EXPECT_FALSE(fs::exists(dir.path() / "ran"));
  const fs::path real = dir.path() / "Real.AppImage";
  ASSERT_TRUE(test::writeAppImage(real, "zettel.desktop", kLauncher));
  EXPECT_EQ(embeddedDesktopEntry(real, fs::path()), std::nullopt);
}

}  // namespace
}  // namespace tidemark
