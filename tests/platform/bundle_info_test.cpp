// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/apps/bundle_info.h"

#include <gtest/gtest.h>
#include <plist/plist.h>

#include <chrono>

#include "platform/apps/property_list.h"
#include "support/temp_home.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using test::TempDir;
using test::writeText;

// A binary property list: a string identifier, a number name and a date.
std::string binaryPlist(const char* identifier) {
  plist_t dict = plist_new_dict();
  // The dictionary takes ownership of each item set in it, so freeing the dictionary at the end
  // frees them too.
  plist_dict_set_item(dict, "CFBundleIdentifier", plist_new_string(identifier));
  plist_dict_set_item(dict, "CFBundleName", plist_new_uint(7));
  // The arguments are seconds since the start of 2001 and microseconds, so 500000 is the half
  // second the date test expects back.
  plist_dict_set_item(dict, "Last Backup Date", plist_new_date(788000000, 500000));
  char* bytes = nullptr;
  uint32_t length = 0;
  plist_to_bin(dict, &bytes, &length);
  // Copied with its length, since binary data may hold NUL bytes, and before libplist's buffer is
  // freed.
  std::string result(bytes, length);
  plist_to_bin_free(bytes);
  plist_free(dict);
  return result;
}

TEST(PropertyListReading, XmlAndBinaryForms) {
  const auto xml = PropertyList::fromBytes(test::xmlPlist({{"CFBundleIdentifier", "com.example.xml"}}));
  ASSERT_TRUE(xml);
  EXPECT_TRUE(xml->isDictionary());
  EXPECT_EQ(xml->string("CFBundleIdentifier"), "com.example.xml");
  EXPECT_FALSE(xml->string("Missing"));

  const auto binary = PropertyList::fromBytes(binaryPlist("com.example.bin"));
  ASSERT_TRUE(binary);
  EXPECT_EQ(binary->string("CFBundleIdentifier"), "com.example.bin");
  EXPECT_FALSE(binary->string("CFBundleName"));  // a number, not a string
  // Asking for a value as the wrong type gives nothing, just as a missing key does.
  EXPECT_FALSE(binary->date("CFBundleIdentifier"));
  const auto date = binary->date("Last Backup Date");
  ASSERT_TRUE(date);
  // Property list dates count from 2001, not from the Unix epoch of 1970. The fraction must
  // survive as well: 500000 microseconds are 500 milliseconds.
  EXPECT_EQ(*date, sys_days{2001y / January / 1} + seconds(788000000) + milliseconds(500));
}

TEST(PropertyListReading, GarbageAndNonDictionaries) {
  // Empty input, plain text, and data that opens with the binary signature but stops after ten
  // bytes: the signature alone must not be enough.
  for (const std::string& bytes : {std::string(), std::string("not a plist"), std::string("bplist00\x01\x02", 10)}) {
    EXPECT_FALSE(PropertyList::fromBytes(bytes)) << bytes;
  }
  // A list whose root is an array is still a valid property list, so it parses. Looking up "x"
  // finds nothing, because "x" is an element there and not a key.
  const auto array = PropertyList::fromBytes(
      "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>x</string></array></plist>");
  ASSERT_TRUE(array);
  EXPECT_FALSE(array->isDictionary());
  EXPECT_FALSE(array->string("x"));
  TempDir dir;
  EXPECT_FALSE(PropertyList::fromFile(dir / "missing.plist"));
  // A folder given in place of a file is a failed read, like the missing file above.
  EXPECT_FALSE(PropertyList::fromFile(dir.path()));
}

TEST(PropertyListReading, StringHoldingNulCharacter) {
  // {"CFBundleIdentifier": "\u00e9\u0000"} in binary form (a UTF-16 string);
  // libplist's own string getter aborts the process on such a value.
  const std::string bytes(
      "bplist00\xd1\x01\x02\x5f\x10\x12"
      "CFBundleIdentifier"
      "\x62\0\xe9\0\0"
      "\x08\x0b\x20"
      "\0\0\0\0\0\0\x01\x01"
      "\0\0\0\0\0\0\0\x03"
      "\0\0\0\0\0\0\0\0"
      "\0\0\0\0\0\0\0\x25",
      72);
  const auto plist = PropertyList::fromBytes(bytes);
  ASSERT_TRUE(plist);
  // The accented letter takes two bytes in UTF-8 and the NUL is the third, hence the length of 3.
  // Without it the expected string would end before the NUL, and a getter that cut the value short
  // would pass.
  EXPECT_EQ(plist->string("CFBundleIdentifier"), std::string("\xc3\xa9\0", 3));
}

class BundleInfoReading : public ::testing::Test {
 protected:
  TempDir dir;
  // Only a path: nothing is created here, so each test lays out the bundle it needs, or none at
  // all.
  fs::path app = dir / "Example.app";
};

TEST_F(BundleInfoReading, PrefersContentsOverFlatInfo) {
  // Both files are valid and differ only in the identifier, so the answer shows which one was
  // read.
  writeText(app / "Contents/Info.plist", test::xmlPlist({{"CFBundleIdentifier", "com.example.contents"}}));
  writeText(app / "Info.plist", test::xmlPlist({{"CFBundleIdentifier", "com.example.flat"}}));
  EXPECT_EQ(bundleIdentifier(app), "com.example.contents");
}

TEST_F(BundleInfoReading, FallsBackToFlatInfo) {
  writeText(app / "Info.plist", binaryPlist("com.example.flat"));
  EXPECT_EQ(bundleIdentifier(app), "com.example.flat");
  // A broken Contents/Info.plist does not hide a good flat one.
  writeText(app / "Contents/Info.plist", "garbage");
  // The same path is asked about again after the broken file was added, so the fallback covers an
  // unreadable file as well as a missing one.
  EXPECT_EQ(bundleIdentifier(app), "com.example.flat");
}

TEST_F(BundleInfoReading, ReadsBinaryInfo) {
  writeText(app / "Contents/Info.plist", binaryPlist("com.example.bin"));
  const auto info = BundleInfo::read(app);
  // The bundle counts as existing even though one of its values has the wrong type; only that
  // value is absent.
  EXPECT_TRUE(info.exists());
  EXPECT_EQ(info.identifier(), "com.example.bin");
  EXPECT_FALSE(info.name());  // stored as a number
}

TEST_F(BundleInfoReading, EmptyStringIsPresent) {
  test::makeBundle(app, {{"CFBundleIdentifier", ""}, {"CFBundleShortVersionString", "2.1"}});
  const auto info = BundleInfo::read(app);
  // Compared with an optional holding an empty string, since an absent identifier would be a
  // different answer.
  EXPECT_EQ(info.identifier(), std::optional<std::string>(""));
  EXPECT_EQ(info.shortVersion(), "2.1");
}

TEST_F(BundleInfoReading, NothingReadableMeansAbsent) {
  // No folder has been made at this point; below, the file is there but cannot be parsed. Both
  // give a bundle that does not exist, so exists() tells whether information was read, not whether
  // a file is present.
  EXPECT_FALSE(BundleInfo::read(app).exists());
  writeText(app / "Contents/Info.plist", "garbage");
  const auto info = BundleInfo::read(app);
  EXPECT_FALSE(info.exists());
  EXPECT_FALSE(info.identifier());
  EXPECT_FALSE(bundleIdentifier(dir / "missing.app"));
}

}  // namespace
}  // namespace tidemark
