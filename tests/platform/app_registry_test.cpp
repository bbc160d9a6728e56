// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/apps/app_registry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/temp_home.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// Checks how application bundles are located on disk. The first test pins the list of folders to
// search for a given home; the rest build a small tree of bundles, links and hidden folders in a
// temporary folder and put questions to a registry over it. The tree has to be complete before the
// first question, because the registry keeps answering from what it saw then.
TEST(AppRegistry, InstalledFoldersInSearchOrder) {
  // ElementsAre checks the order as well as the contents: the home's own Applications folder comes
  // second, right after /Applications and ahead of the system folders.
  EXPECT_THAT(installedApplicationFolders("/home/u/"),
              ElementsAre("/Applications", "/home/u/Applications", "/System/Applications", "/Library/Printers",
                          "/Library/Image Capture", "/Library/Application Support"));
}

class FolderRegistry : public ::testing::Test {
 protected:
  void SetUp() override {
    test::makeBundle(dir / "Applications/Editor.app", {{"CFBundleIdentifier", "com.example.editor"}});
    test::makeBundle(dir / "Applications/Utilities/Tool.app", {{"CFBundleIdentifier", "com.example.tool"}});
    test::makeBundle(dir / "Applications/Editor.app/Contents/Helpers/Inner.app",
                     {{"CFBundleIdentifier", "com.example.inner"}});
    test::makeBundle(dir / "Applications/.hidden/Hidden.app", {{"CFBundleIdentifier", "com.example.hidden"}});
    test::makeLink(dir / "Applications/Alias.app", "Editor.app");
    // The same identifier as Editor.app in capitals and under another root, so one lookup has to
    // return both bundles.
    test::makeBundle(dir / "System/Copy.app", {{"CFBundleIdentifier", "COM.EXAMPLE.EDITOR"}});
    test::makeBundle(dir / ".Trash/Old.app", {{"CFBundleIdentifier", "com.example.old"}});
    test::makeBundle(dir / ".Trash/folder/Deep.app", {{"CFBundleIdentifier", "com.example.deep"}});
  }
  test::TempDir dir;
  // Built before SetUp has made any folder, so the walk must wait for the first question. It reads
  // `dir`, which therefore has to be declared above it. The root "missing" is never created and
  // must simply add nothing.
  FolderAppRegistry registry{{dir / "Applications", dir / "System", dir / "missing"}, dir / ".Trash"};
};

TEST_F(FolderRegistry, FindsBundlesByIdentifierInAnyCase) {
  // The spelling asked for matches neither bundle exactly. Alias.app, a link to Editor.app, is
  // left out here although installedApps() lists it.
  EXPECT_THAT(registry.applicationsWithBundleIdentifier("com.example.Editor"),
              UnorderedElementsAre(dir / "Applications/Editor.app", dir / "System/Copy.app"));
  EXPECT_THAT(registry.applicationsWithBundleIdentifier("com.example.tool"),
              ElementsAre(dir / "Applications/Utilities/Tool.app"));
}

TEST_F(FolderRegistry, TrashCountsOnlyAtItsTop) {
  EXPECT_THAT(registry.applicationsWithBundleIdentifier("com.example.old"), ElementsAre(dir / ".Trash/Old.app"));
  EXPECT_THAT(registry.applicationsWithBundleIdentifier("com.example.deep"), IsEmpty());
}

TEST_F(FolderRegistry, AnswersEveryQuestionFromOneWalk) {
  EXPECT_THAT(registry.applicationsWithBundleIdentifier("com.example.tool"),
              ElementsAre(dir / "Applications/Utilities/Tool.app"));
  // The disk changes after the first answer: Tool.app is gone and Late.app is new, yet the same
  // registry still reports the first and not the second.
  fs::remove_all(dir / "Applications/Utilities");
  test::makeBundle(dir / "Applications/Late.app", {{"CFBundleIdentifier", "com.example.late"}});
  EXPECT_THAT(registry.applicationsWithBundleIdentifier("com.example.tool"),
              ElementsAre(dir / "Applications/Utilities/Tool.app"));
  EXPECT_THAT(registry.applicationsWithBundleIdentifier("com.example.late"), IsEmpty());
  const FolderAppRegistry fresh{{dir / "Applications"}, dir / ".Trash"};
  EXPECT_THAT(fresh.applicationsWithBundleIdentifier("com.example.late"), ElementsAre(dir / "Applications/Late.app"));
}

TEST_F(FolderRegistry, InstalledAppsIncludeLinksNamedLikeBundles) {
  std::vector<std::string> found;
  for (const InstalledApp& app : registry.installedApps()) {
    // Paths are made relative because the temporary folder's own path is not fixed. The link shows
    // the identifier of the bundle it points to, and nothing from the Trash is listed.
    found.push_back(app.path.lexically_relative(dir.path()).string() + (app.isLink ? " (link)" : "") + " " +
                    app.bundleID.value_or("-"));
  }
  EXPECT_THAT(found, UnorderedElementsAre("Applications/Editor.app com.example.editor",
                                          "Applications/Utilities/Tool.app com.example.tool",
                                          "Applications/Alias.app (link) com.example.editor",
                                          "System/Copy.app COM.EXAMPLE.EDITOR"));
}

TEST_F(FolderRegistry, NeverLooksInsidePackagesOrHiddenFolders) {
  // Inner.app lies inside Editor.app, so finding it would mean the walk had entered a bundle.
  EXPECT_THAT(registry.applicationsWithBundleIdentifier("com.example.inner"), IsEmpty());
  EXPECT_THAT(registry.applicationsWithBundleIdentifier("com.example.hidden"), IsEmpty());
  EXPECT_THAT(registry.applicationsWithBundleIdentifier("com.example.nothing"), IsEmpty());
}

}  // namespace
}  // namespace tidemark
