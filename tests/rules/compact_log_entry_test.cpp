// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/compact_log_entry.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <climits>
#include <ctime>
#include <set>

namespace tidemark {
namespace {

using nlohmann::json;

constexpr std::int64_t kMoved = 1'798'000'000'123'456'789;  // 2026-12-23T04:26:40 UTC, and a bit
const std::string kFiles = "/home/ann/.local/share/Trash/files";
const TrashDirectoryIdentity kHomeTrash{"00000000c0ffee00", 131, 1'700'000'000'000'000'007};

// An info file's DeletionDate for a change time in nanoseconds, an hour east of UTC.
std::string dateAnHourEast(std::int64_t changeTime) {
  const std::time_t seconds = static_cast<std::time_t>(changeTime / 1'000'000'000 + 3600);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
  return text;
}

// An entry as the FreeDesktop move of `original` to `name` in the home's
// Trash writes it, `after` nanoseconds after the first.
CleanupLogEntry moved(const std::string& original, const std::string& name, std::int64_t after) {
  CleanupLogEntry entry{original, kFiles + "/" + name, 4096};
  const std::uint64_t n = static_cast<std::uint64_t>(after / 1'000'000);
  entry.trashedIdentity = ItemIdentity{2049, 5'000'000 + n, kMoved + after};
  const std::int64_t written = kMoved + after - 1'500'000;
  entry.infoFile = WrittenTrashInfo{9'000'000 + n, written, original, dateAnHourEast(written)};
  entry.trashDirectory = kHomeTrash;
  return entry;
}

CleanupReport reportOf(std::vector<CleanupLogEntry> trashed) {
  CleanupReport report;
  report.trashed = std::move(trashed);
  report.deletedBytes = 7;
  report.failures = {{"/home/ann/Documents", "protected", CleanupFailure::Kind::protected_}};
  report.id = 12;
  return report;
}

json storedJson(const CleanupReport& report) { return json::parse(encodeCompactReports({report})).at(0); }

// Every fact of every kind of entry comes back exactly, in order, however
// odd its bytes or however far it is from what the others share.
TEST(CompactEntries, EveryFactOfEveryEntryComesBackExactly) {
  std::vector<CleanupLogEntry> entries;
  entries.push_back(moved("/home/ann/.npm/_logs/one.log", "one.log", 0));
  // Numbered in the Trash, written a second later than its change time says, partly deleted.
  CleanupLogEntry numbered = moved("/home/ann/.npm/_logs/one.log", "one.2.log", 3'000'000);
  numbered.infoFile->deletionDate = "2026-12-23T05:26:41";
  numbered.partlyDeleted = true;
  entries.push_back(numbered);
  // A name with a newline and bytes that are not UTF-8, in a folder that is not either.
  entries.push_back(moved("/home/ann/caf\xe9/line\nbreak \xff\xfe", "line\nbreak \xff\xfe", 7));
  entries.push_back(moved("/home/ann/.npm/_logs/back in the first folder", "x", 8));
  // On a volume: its own trash directory, device, place and the info file's relative path.
  CleanupLogEntry volume = moved("/media/ann/disk/photos/a.jpg", "a.jpg", -9'000'000'000);
  volume.trashedPath = "/media/ann/disk/.Trash-1000/files/a.jpg";
  volume.trashedIdentity->device = 66'306;
  volume.trashDirectory = TrashDirectoryIdentity{"", 12, std::nullopt};
  volume.infoFile->path = "photos/a.jpg";
  entries.push_back(volume);
  // Older records and odd ones: no place in the Trash, no identities, a
  // path without a folder, a copy deeper in the Trash, dates of no known form.
  entries.push_back({"/home/ann/.npm/_logs/untracked", std::nullopt, -1});
  CleanupLogEntry noDirectory = moved("relative", "relative", 1);
  noDirectory.trashDirectory.reset();
  noDirectory.infoFile->deletionDate = "";
  entries.push_back(noDirectory);
  CleanupLogEntry deeper{"/home/ann/d", kFiles + "/sub/d", INT64_MAX, ItemIdentity{UINT64_MAX, UINT64_MAX, INT64_MIN}};
  deeper.infoFile = WrittenTrashInfo{0, INT64_MAX, "/home/ann/d\xff", "Tue Dec 23 \xff"};
  entries.push_back(deeper);
  entries.push_back({"/", kFiles + "/", 0});

  const CleanupReport report = reportOf(entries);
  const std::string text = encodeCompactReports({report});
  const std::optional<std::vector<CleanupReport>> decoded = decodeReports(text);
  ASSERT_TRUE(decoded && decoded->size() == 1u) << text;
  const CleanupReport& back = decoded->front();
  ASSERT_EQ(back.trashed.size(), entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(back.trashed[i], entries[i]) << i << "\n" << text;
  EXPECT_EQ(back.failures, report.failures);
  EXPECT_EQ(back.deletedBytes, 7);
  EXPECT_EQ(back.id, 12);
  // The folders in the order of their entries, one group for each run.
  std::vector<std::string> folders;
  const json stored = json::parse(text);
  for (const json& group : stored[0]["trashed"]) folders.push_back(group.value("folder", "-"));
  EXPECT_EQ(folders,
            (std::vector<std::string>{"/home/ann/.npm/_logs", "/home/ann/caf\xef\xbf\xbd", "/home/ann/.npm/_logs",
                                      "/media/ann/disk/photos", "/home/ann/.npm/_logs", "/home/ann", ""}));
}

// What the entries of a cleanup share is stated once; an entry as the move
// wrote it says only its name, size and the numbers of its two identities.
TEST(CompactEntries, WhatEntriesShareIsNotRepeated) {
  const CleanupReport report = reportOf({moved("/home/ann/.npm/_logs/a.log", "a.log", 0),
                                         moved("/home/ann/.npm/_logs/b.log", "b.log", 40'000'000'000),
                                         moved("/home/ann/.npm/_logs/caf\xe9", "caf\xe9", 41'000'000'000)});
  const json stored = storedJson(report);
  EXPECT_EQ(stored["format"], kCompactFormat);
  EXPECT_EQ(stored["common"], json::parse(R"({"trash":"/home/ann/.local/share/Trash/files","device":2049,
      "trashDirectory":{"fileSystem":"00000000c0ffee00","filesInode":131,"filesBirthTime":1700000000000000007},
      "changeTime":1798000000123456789,"dateOffset":3600})"));
  ASSERT_EQ(stored["trashed"].size(), 1u);
  const json& items = stored["trashed"][0]["items"];
  EXPECT_EQ(items[1], json::parse(R"({"n":"b.log","s":4096,"i":[5040000,40000000000],"f":[9040000,-1500000]})"));
  for (const json& item : items) {
    std::set<std::string> keys;
    for (const auto& [key, value] : item.items()) keys.insert(key);
    keys.erase("nBytes");
    EXPECT_EQ(keys, (std::set<std::string>{"n", "s", "i", "f"})) << item;
  }
  EXPECT_EQ(items[2]["nBytes"], "caf%E9");
  EXPECT_EQ(reportFromJson(stored).value().trashed, report.trashed);
}

// The compact form is read as strictly as the other: a record that cannot
// be one, or a form this version does not know, fails the whole report.
TEST(CompactEntries, ARecordThatCannotBeOneFailsItsReport) {
  const json good = storedJson(reportOf({moved("/home/ann/x/a", "a", 0)}));
  ASSERT_TRUE(reportFromJson(good));
  using Change = std::pair<const char*, json>;
  const std::vector<Change> broken[] = {
      {{"/format", 3}},
      {{"/format", "2"}},
      {{"/common", nullptr}},
      {{"/common/dateOffset", 1'000'000'000'000'000}},
      {{"/trashed/0/folder", 5}},
      {{"/trashed/0/items", json::object()}},
      {{"/trashed/0/items/0/p", "/home/ann/x/a"}},  // a name and a path
      {{"/trashed/0/items/0/s", "4096"}},
      {{"/trashed/0/items/0/i", json::array({1})}},
      {{"/trashed/0/items/0/i", json::array({1, 2, 3, 4})}},
      {{"/trashed/0/items/0/f", json::array({1, 2, 3})}},
      {{"/trashed/0/items/0/untracked", true}, {"/trashed/0/items/0/t", "b"}},
      {{"/trashed/0/items/0/t", 1}},
      {{"/trashed/0/items/0/nBytes", "%zz"}},
      {{"/trashed/0/items/0/trashDirectory", json::object()}},
      {{"/trashed/0/items/0/trashDirectory", kHomeTrash.fileSystem}},
  };
  for (const std::vector<Change>& changes : broken) {
    json changed = good;
    for (const auto& [pointer, value] : changes) changed[json::json_pointer(pointer)] = value;
    EXPECT_FALSE(reportFromJson(changed)) << changes.front().first << " " << changes.front().second;
  }
  json withoutFolder = good;
  withoutFolder["trashed"][0].erase("folder");
  EXPECT_FALSE(reportFromJson(withoutFolder)) << "a name needs its folder";
  json withoutDate = good;
  withoutDate["common"].erase("dateOffset");
  EXPECT_FALSE(reportFromJson(withoutDate)) << "an info file's date is stated or foretold";
}

}  // namespace
}  // namespace tidemark
