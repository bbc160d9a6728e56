// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "format/date_text.h"
#include "scan/files_by_extension.h"
#include "scan/item_detail.h"
#include "scan/large_files.h"
#include "scan/scanner.h"
#include "support/temp_home.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;
using test::makeFile;
using test::makeLink;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// Runs the searches by extension and by size over one small home that is built afresh for each
// test. Some tests hand a rule to Scanner, others call filesByExtension or largeFiles directly on
// Downloads. In both cases this helper cuts the temporary home off the paths, so the expected
// lists can be written as plain relative ones. The fixture mixes hidden files, links, an empty
// file, a package and an ordinary folder with a file's extension, and each test states which of
// them may appear.
std::vector<std::string> relativeUrls(const std::vector<CleanupItem>& items, const fs::path& home) {
  std::vector<std::string> urls;
  for (const auto& item : items) urls.push_back(item.url.lexically_relative(home).string());
  return urls;
}

class FileWalks : public ::testing::Test {
 protected:
  void SetUp() override {
    makeFile(home / "Downloads/old/2023/Setup.DMG", 2 * 4096);
    makeFile(home / "Downloads/Installer.dmg", 4096);
    makeFile(home / "Downloads/.hidden-installer.dmg", 4096);
    makeFile(home / "Downloads/.cache/inside.dmg", 4096);
    makeLink(home / "Downloads/link.dmg", "Installer.dmg");
    // An ordinary folder despite its extension: the extension search does not report it, while the
    // search for large files goes inside and finds the readme.
    makeFile(home / "Downloads/Unpacked.dmg/readme.txt", 4096);
    makeFile(home / "Downloads/Bundle.pkg/Contents/Archive.pax", 3 * 4096);
    makeFile(home / "Downloads/Bundle.pkg/Contents/.hidden", 4096);
    makeFile(home / "Downloads/Bundle.pkg/Contents/inner.dmg", 4096);
    makeFile(home / "Downloads/empty.dmg", 0);
    makeLink(home / "Downloads/loop", "..");
    makeFile(home / "Setup.dmg", 4096);
  }
  CategoryRule rule(ScanStrategy strategy, std::vector<std::string> paths) const {
    CategoryRule r;
    r.strategy = strategy;
    r.paths = std::move(paths);
    return r;
  }
  // The empty second argument is the set of running programs, so no rule is held back by one.
  Scanner scanner() const { return Scanner{home.path(), {}, true, nullptr}; }
  test::TempDir home;
};

TEST_F(FileWalks, ExtensionMatchesFilesAndWholePackages) {
  CategoryRule installers = rule(ScanStrategy::filesByExtension, {"~"});
  // The rule and the files differ in case, "PKG" against Bundle.pkg and "dmg" against Setup.DMG,
  // so the match has to ignore it.
  installers.extensions = {{"dmg", "PKG"}};
  const auto items = scanner().scan(installers);
  EXPECT_THAT(relativeUrls(items, home.path()),
              UnorderedElementsAre("Downloads/old/2023/Setup.DMG", "Downloads/Installer.dmg", "Downloads/Bundle.pkg"));
  for (const auto& item : items) {
    if (item.name == "Bundle.pkg") {
      // Archive.pax gives 3 blocks, .hidden and inner.dmg one each: hidden files count towards a
      // package's size.
      EXPECT_EQ(item.size, 5 * 4096);
    }
    if (item.name == "Setup.DMG") {
      EXPECT_EQ(item.detail, "~/Downloads/old/2023 \u00B7 " + formatMediumDate(*modificationTime(item.url)));
    }
  }
}

TEST_F(FileWalks, NoExtensionsFindNothing) {
  CategoryRule installers = rule(ScanStrategy::filesByExtension, {"~"});
  EXPECT_THAT(filesByExtension(home / "Downloads", installers, home.path()), IsEmpty());
  // An unset list and an empty one mean the same: nothing matches.
  installers.extensions = std::vector<std::string>{};
  EXPECT_THAT(filesByExtension(home / "Downloads", installers, home.path()), IsEmpty());
}

TEST_F(FileWalks, LargeFilesThresholdIsInclusive) {
  const auto urls = [&](std::int64_t threshold) {
    return relativeUrls(largeFiles(home / "Downloads", threshold, home.path()), home.path());
  };
  EXPECT_THAT(urls(3 * 4096), IsEmpty());  // the package's big file is never seen
  // Setup.DMG takes exactly 8192 bytes, so it is reported at 8192 and gone at 8193.
  EXPECT_THAT(urls(2 * 4096), UnorderedElementsAre("Downloads/old/2023/Setup.DMG"));
  EXPECT_THAT(urls(2 * 4096 + 1), IsEmpty());
}

TEST_F(FileWalks, ThresholdZeroReportsEveryNonEmptyVisibleFile) {
  CategoryRule large = rule(ScanStrategy::largeFiles, {"~/Downloads"});
  // empty.dmg stays out although its 0 bytes would reach a threshold of 0.
  large.minimumSizeMB = 0;
  EXPECT_THAT(relativeUrls(scanner().scan(large), home.path()),
              UnorderedElementsAre("Downloads/old/2023/Setup.DMG", "Downloads/Installer.dmg",
                                   "Downloads/Unpacked.dmg/readme.txt"));
}

TEST_F(FileWalks, OverlappingRootsReportAFileTwice) {
  // The second root lies inside the first, so both walks reach Setup.DMG and the scanner does not
  // merge the two finds.
  CategoryRule large = rule(ScanStrategy::largeFiles, {"~/Downloads", "~/Downloads/old"});
  large.minimumSizeMB = 0;
  const auto urls = relativeUrls(scanner().scan(large), home.path());
  EXPECT_EQ(std::count(urls.begin(), urls.end(), "Downloads/old/2023/Setup.DMG"), 2);
}

}  // namespace
}  // namespace tidemark
