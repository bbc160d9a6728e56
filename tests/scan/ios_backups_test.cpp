// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/ios_backups.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <plist/plist.h>

#include <chrono>

#include "format/date_text.h"
#include "scan/scanner.h"
#include "support/temp_home.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;
using test::makeFile;
using test::writeText;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Writes device backup folders with different Info.plist contents and checks the items made from
// them. The Backups fixture places each folder below the path that the scan rule names, so one
// helper serves the direct calls to backupItem and the scan through Scanner. Property lists are
// written as XML text from this header, or built with libplist for the binary form. The last tests
// cover what a scan of the whole folder lists and what a stop request leaves.
constexpr const char* kHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";

// The body goes in as it is, so it must already be valid XML.
std::string plistDict(const std::string& body) { return kHeader + ("<dict>" + body + "</dict></plist>\n"); }

// 2024-03-05T12:00:00Z, well inside the day in any time zone.
const auto kBackupDate = std::chrono::system_clock::time_point(std::chrono::seconds(1709640000));
// The same moment as kBackupDate; change the two together, or the expected dates no longer match.
constexpr const char* kDateEntry = "<key>Last Backup Date</key><date>2024-03-05T12:00:00Z</date>";

class Backups : public ::testing::Test {
 protected:
  fs::path backup(const std::string& name, const std::optional<std::string>& info) const {
    const fs::path folder = root() / name;
    // Gives each backup at least 4096 bytes whatever its Info.plist holds, which the size check
    // relies on.
    makeFile(folder / "Manifest.db", 4096);
    if (info) writeText(folder / "Info.plist", *info);
    return folder;
  }
  fs::path root() const { return home / "Library/Application Support/MobileSync/Backup"; }
  test::TempDir home;
};

TEST_F(Backups, NamesAndDetailsFromTheInfoPlist) {
  const std::string date = formatMediumDate(kBackupDate);
  // A name that is absent, not a string or unreadable falls back to the folder's name. The detail
  // joins product and date, keeps whichever one exists, and is unset without either.
  const struct {
    const char* folder;
    std::optional<std::string> info;
    const char* name;
    std::optional<std::string> detail;
  } cases[] = {
      {"full",
       plistDict("<key>Device Name</key><string>Anna's iPhone</string>"
                 "<key>Product Name</key><string>iPhone 15</string>" +
                 std::string(kDateEntry)),
       "Anna's iPhone", "iPhone 15 \u00B7 " + date},
      {"no-date", plistDict("<key>Device Name</key><string>Pad</string><key>Product Name</key><string>iPad</string>"),
       "Pad", "iPad"},
      {"date-only", plistDict(kDateEntry), "date-only", date},
      {"numeric-name", plistDict("<key>Device Name</key><integer>42</integer>"), "numeric-name", std::nullopt},
      {"no-info", std::nullopt, "no-info", std::nullopt},
      {"malformed", std::string(kHeader) + "<dict><key>Device Name</key><string>Trunc", "malformed", std::nullopt},
      {"array", std::string(kHeader) + "<array><string>x</string></array></plist>", "array", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto item = backupItem(backup(c.folder, c.info));
    // Stops the test here, since the next lines dereference the item.
    ASSERT_TRUE(item) << c.folder;
    EXPECT_EQ(item->name, c.name) << c.folder;
    EXPECT_EQ(item->detail, c.detail) << c.folder;
    EXPECT_GE(item->size, 4096) << c.folder;
  }
}

TEST_F(Backups, BinaryPropertyList) {
  plist_t dict = plist_new_dict();
  plist_dict_set_item(dict, "Device Name", plist_new_string("Binary Phone"));
  plist_dict_set_item(dict, "Product Name", plist_new_string("iPhone"));
  char* bytes = nullptr;
  uint32_t length = 0;
  plist_to_bin(dict, &bytes, &length);
  // The length is passed because binary data may contain zero bytes, and the string takes its own
  // copy before the buffer is freed.
  const fs::path folder = backup("binary", std::string(bytes, length));
  std::free(bytes);
  // Frees the two string nodes as well, which the dictionary took over when they were set.
  plist_free(dict);
  const auto item = backupItem(folder);
  ASSERT_TRUE(item);
  EXPECT_EQ(item->name, "Binary Phone");
  EXPECT_EQ(item->detail, "iPhone");
}

TEST_F(Backups, ScanListsEveryNonEmptyChild) {
  backup("phone", plistDict("<key>Device Name</key><string>Phone</string>"));
  // Has no bytes, so it is missing from the two items expected below.
  makeFile(root() / "empty-file", 0);
  makeFile(root() / "stray-file.bin", 8192);
  CategoryRule rule;
  rule.strategy = ScanStrategy::iOSBackups;
  rule.paths = {"~/Library/Application Support/MobileSync/Backup", "~/missing"};
  const auto items = Scanner{home.path(), {}, true, nullptr}.scan(rule);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].name, "stray-file.bin");
  EXPECT_EQ(items[1].name, "Phone");
}

TEST_F(Backups, StopRequestMakesNoMoreItems) {
  backup("a", std::nullopt);
  std::stop_source source;
  source.request_stop();
  // The folder is a valid backup, so only the stop request can explain the missing item.
  EXPECT_FALSE(backupItem(root() / "a", source.get_token()));
  EXPECT_THAT(iOSBackups(root(), source.get_token()), IsEmpty());
}

}  // namespace
}  // namespace tidemark
