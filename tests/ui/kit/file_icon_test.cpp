// SPDX-License-Identifier: GPL-3.0-or-later
// Items are shown with the icon the desktop knows them by; an app with its
// own icon file shows that one.
#include <QImage>
#include <QImageWriter>

#include <gtest/gtest.h>

#include "support/temp_home.h"
#include "ui/kit/file_icon.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;

QColor centre(const QPixmap& pixmap) {
  const QImage image = pixmap.toImage();
  return image.pixelColor(image.width() / 2, image.height() / 2);
}

// An app whose Info.plist names `iconName`, with a red icon in Resources/AppIcon.icns.
fs::path appWithIcon(const fs::path& folder, const std::string& iconName) {
  const fs::path app = folder / (iconName + ".app");
  test::makeBundle(app, {{"CFBundleIdentifier", "com.example.icon"}, {"CFBundleIconFile", iconName}});
  fs::create_directories(app / "Contents/Resources");
  QImage red(64, 64, QImage::Format_ARGB32);
  red.fill(Qt::red);
  QImageWriter writer(QString::fromStdString((app / "Contents/Resources/AppIcon.icns").string()), "icns");
  EXPECT_TRUE(writer.write(red)) << writer.errorString().toStdString();
  return app;
}

TEST(FileIcons, AnAppShowsItsOwnIconFile) {
  test::TempDir dir;
  for (const std::string name : {"AppIcon", "AppIcon.icns"}) {
    const QPixmap icon = fileIcon(appWithIcon(dir.path(), name), 22, 2.0);
    EXPECT_EQ(icon.deviceIndependentSize(), QSizeF(22, 22)) << name;
    EXPECT_EQ(centre(icon), QColor(Qt::red)) << name;
  }
}

TEST(FileIcons, AnIconNameLeadingOutOfTheBundleIsIgnored) {
  test::TempDir dir;
  appWithIcon(dir.path(), "AppIcon");
  // Names its neighbour's icon file through "..".
  const fs::path app = dir.path() / "Other.app";
  test::makeBundle(app, {{"CFBundleIdentifier", "com.example.other"},
                         {"CFBundleIconFile", "../../../AppIcon.app/Contents/Resources/AppIcon.icns"}});
  fs::create_directories(app / "Contents/Resources");
  ASSERT_TRUE(fs::exists(app / "Contents/Resources/../../../AppIcon.app/Contents/Resources/AppIcon.icns"));
  EXPECT_NE(centre(fileIcon(app, 22)), QColor(Qt::red));
  EXPECT_FALSE(fileIcon(dir.path() / "missing.txt", 20).isNull());
}

}  // namespace
}  // namespace tidemark
