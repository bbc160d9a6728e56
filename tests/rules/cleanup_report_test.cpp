// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/cleanup_report.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unordered_set>

namespace tidemark {
namespace {

using namespace std::chrono;
using nlohmann::json;
using Kind = CleanupFailure::Kind;

// Builds a report that sets every top-level field, pairing an entry and a failure that have their
// optional values with ones that lack them. The numbers sit at the limits of their types, so a
// round trip through a narrower or signed type would show.
CleanupReport sampleReport() {
  CleanupReport report;
  report.date = sys_days{2026y / December / 16} + 9h + 30min + 12s + 345ms;
  // The device and inode exceed the largest signed 64-bit value, and the change time exceeds 2^53,
  // beyond which a double no longer holds every integer. They survive only if JSON carries them as
  // 64-bit integers.
  report.trashed = {{"/home/ann/Library/Caches/a", "/home/ann/.Trash/a", 4096,
                     ItemIdentity{UINT64_MAX, 1ULL << 63, 1'798'000'000'123'456'789}, true},
                    {"/home/ann/Library/Logs/b", std::nullopt, 8192}};
  report.deletedBytes = 1'234'567;
  report.failures = {{"/home/ann/Library/Keychains", "protected", Kind::protected_},
                     {"/home/ann/x", "still exists", std::nullopt}};
  report.trashEmptied = true;
  // Zero is a present value here, which must not come back as an absent count.
  report.restoredCount = 0;
  report.id = INT64_MAX;
  return report;
}

void expectSameReport(const CleanupReport& a, const CleanupReport& b) {
  // The date alone gets a tolerance, since it is stored as floating-point seconds. Near 8e8
  // seconds neighbouring doubles lie about 0.12 microseconds apart, far inside the millisecond
  // allowed.
  EXPECT_LE(std::chrono::abs(a.date - b.date), 1ms);
  EXPECT_EQ(a.trashed, b.trashed);
  EXPECT_EQ(a.deletedBytes, b.deletedBytes);
  EXPECT_EQ(a.failures, b.failures);
  EXPECT_EQ(a.trashEmptied, b.trashEmptied);
  EXPECT_EQ(a.restoredCount, b.restoredCount);
  EXPECT_EQ(a.id, b.id);
}

TEST(FailureKinds, RawValuesMatchExactly) {
  const std::pair<Kind, const char*> names[] = {{Kind::protected_, "protected"},
                                                {Kind::notPermitted, "notPermitted"},
                                                {Kind::cancelled, "cancelled"},
                                                {Kind::automationDenied, "automationDenied"},
                                                {Kind::other, "other"}};
  // Both directions are checked against the same table, so a name that can be written but not read
  // back fails.
  for (const auto& [kind, name] : names) {
    EXPECT_EQ(toString(kind), name);
    EXPECT_EQ(failureKindFromString(name), kind);
  }
  // Matching is exact: a different case, an empty string and a trailing space each give no kind
  // rather than falling back to other.
  for (const char* text : {"Protected", "notpermitted", "", "other "})
    EXPECT_FALSE(failureKindFromString(text)) << text;
}

TEST(ReportJson, RoundTripsThroughText) {
  // The default report covers the opposite end from the sample, with empty lists and no optional
  // values.
  const std::vector<CleanupReport> reports = {sampleReport(), CleanupReport{}};
  const auto decoded = decodeReports(encodeReports(reports));
  ASSERT_TRUE(decoded);
  ASSERT_EQ(decoded->size(), 2u);
  expectSameReport((*decoded)[0], reports[0]);
  expectSameReport((*decoded)[1], reports[1]);
  // An empty list is a successful result holding no reports, distinct from the empty optional that
  // means decoding failed.
  const auto none = decodeReports("[]");
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
}

TEST(ReportJson, DatesCountSecondsFrom2001WithFraction) {
  CleanupReport report;
  report.date = sys_days{2001y / January / 1} + 1500ms;
  EXPECT_DOUBLE_EQ(toJson(report)["date"].get<double>(), 1.5);
  // Dates before 2001 are negative: 11323 days of 86400 seconds lie between the two epochs, which
  // gives -978307200.
  report.date = sys_days{1970y / January / 1};
  EXPECT_DOUBLE_EQ(toJson(report)["date"].get<double>(), -978307200.0);

  // 788000000.123 has no exact binary form, so the decoded date is compared within a millisecond
  // instead of for equality.
  const auto decoded = reportFromJson(
      json::parse(R"({"date":788000000.123,"trashed":[],"deletedBytes":0,"failures":[],"trashEmptied":false})"));
  ASSERT_TRUE(decoded);
  const auto expected = sys_days{2001y / January / 1} + seconds(788000000) + 123ms;
  EXPECT_LE(std::chrono::abs(decoded->date - expected), 1ms);
}

TEST(ReportJson, OptionalValuesAreWrittenOnlyWhenPresent) {
  const CleanupLogEntry untracked{"/a", std::nullopt, 1};
  EXPECT_FALSE(toJson(untracked).contains("trashedPath"));
  EXPECT_EQ(logEntryFromJson(toJson(untracked)), untracked);

  const CleanupFailure kindless{"/a", "still exists", std::nullopt};
  EXPECT_FALSE(toJson(kindless).contains("kind"));
  EXPECT_EQ(toJson(CleanupFailure{"/a", "protected", Kind::protected_})["kind"], "protected");

  CleanupReport report;
  EXPECT_FALSE(toJson(report).contains("restoredCount"));
  // A count of zero is still written; only an absent one leaves the key out. A test for non-zero
  // in the encoder would lose that difference.
  report.restoredCount = 0;
  EXPECT_EQ(toJson(report)["restoredCount"], 0);
  EXPECT_EQ(toJson(report).dump().find('\n'), std::string::npos);
}

TEST(ReportJson, NullOptionalsReadAsAbsent) {
  EXPECT_EQ(logEntryFromJson(json::parse(R"({"originalPath":"/a","trashedPath":null,"size":1})")),
            (CleanupLogEntry{"/a", std::nullopt, 1}));
  EXPECT_EQ(failureFromJson(json::parse(R"({"path":"/a","reason":"r","kind":null})")),
            (CleanupFailure{"/a", "r", std::nullopt}));
  // The unknown key x is ignored, so a record with extra keys still reads, while the null count
  // becomes an absent one.
  const auto report = reportFromJson(json::parse(
      R"({"date":0,"trashed":[],"deletedBytes":0,"failures":[],"trashEmptied":false,"restoredCount":null,"x":1})"));
  ASSERT_TRUE(report);
  EXPECT_FALSE(report->restoredCount);
}

TEST(ReportJson, TrashedIdentityIsAnOptionalObject) {
  // The change time is signed and may be negative, unlike the device and inode, for which the
  // invalid list below includes a negative number.
  const CleanupLogEntry entry{"/a", "/t/a", 1, ItemIdentity{2049, 12, -5}};
  EXPECT_EQ(toJson(entry)["trashedIdentity"], json::parse(R"({"device":2049,"inode":12,"changeTime":-5})"));
  EXPECT_EQ(logEntryFromJson(toJson(entry)), entry);
  // Histories written before the identity was kept still read.
  EXPECT_EQ(
      logEntryFromJson(json::parse(R"({"originalPath":"/a","trashedPath":"/t/a","size":1,"trashedIdentity":null})")),
      (CleanupLogEntry{"/a", "/t/a", 1}));
  // In order: a missing member, a negative device, a fractional inode, a change time of 2^63, one
  // past the signed 64-bit maximum, and an array in place of the object.
  const char* invalid[] = {
      R"({"device":1,"inode":2})",
      R"({"device":-1,"inode":2,"changeTime":3})",
      R"({"device":1,"inode":2.5,"changeTime":3})",
      R"({"device":1,"inode":2,"changeTime":9223372036854775808})",
      R"([1,2,3])",
  };
  for (const char* identity : invalid) {
    // The rest of the entry is valid, as the trashed path may be absent, so the identity alone
    // causes the failure. A malformed identity fails the whole entry instead of being dropped.
    const json object = {{"originalPath", "/a"}, {"size", 1}, {"trashedIdentity", json::parse(identity)}};
    EXPECT_FALSE(logEntryFromJson(object)) << identity;
  }
}

TEST(ReportJson, StrictDecodingRejectsInvalidRecords) {
  // Besides missing keys and wrong types, the list has a size of 2^63, which overflows a signed
  // 64-bit integer, and percent escapes that are cut short (%E) or not hexadecimal (%zz). A broken
  // bytes key fails the entry even though the readable path is usable.
  const char* entries[] = {
      R"({"trashedPath":"/t","size":1})",  // originalPath missing
      R"({"originalPath":null,"size":1})",
      R"({"originalPath":"/a","size":"1"})",
      R"({"originalPath":"/a","size":1.5})",
      R"({"originalPath":"/a","size":9223372036854775808})",
      R"({"originalPath":"/a","trashedPath":7,"size":1})",
      R"({"originalPath":"/a","size":1,"partlyDeleted":"yes"})",
      R"({"originalPath":"/a","size":1,"partlyDeleted":1})",
      R"({"originalPath":"/a","size":1,"originalPathBytes":"%E"})",
      R"({"originalPath":"/a","size":1,"originalPathBytes":"%zz"})",
      R"({"originalPath":"/a","size":1,"trashedPathBytes":["/t"]})",
      R"({"originalPathBytes":"/a","size":1})",  // the readable form is still required
      R"(["/a",1])",
  };
  for (const char* text : entries) EXPECT_FALSE(logEntryFromJson(json::parse(text))) << text;
  // The lowest signed 64-bit value is accepted: sizes are limited by their type, not by sign.
  EXPECT_TRUE(logEntryFromJson(json::parse(R"({"originalPath":"/a","size":-9223372036854775808})")));

  // A kind that is present must be one of the known names; an unknown one is not read as absent,
  // as null is. Keys are matched with case too, so Path leaves the required path missing.
  const char* failures[] = {
      R"({"path":"/a","reason":"r","kind":"Protected"})",
      R"({"path":"/a","reason":"r","kind":1})",
      R"({"path":"/a","kind":"other"})",
      R"({"Path":"/a","reason":"r"})",
  };
  for (const char* text : failures) EXPECT_FALSE(failureFromJson(json::parse(text))) << text;

  // Every key but restoredCount and id is required. A date of 1e300 is a valid JSON number but
  // lies beyond what the clock can represent, so it must be refused before conversion. One bad
  // entry or failure fails the report around it, and an id must be a positive integer, so 0 and -3
  // are refused.
  const char* reports[] = {
      R"({"trashed":[],"deletedBytes":0,"failures":[],"trashEmptied":false})",
      R"({"date":"2026-12-16","trashed":[],"deletedBytes":0,"failures":[],"trashEmptied":false})",
      R"({"date":1e300,"trashed":[],"deletedBytes":0,"failures":[],"trashEmptied":false})",
      R"({"date":0,"trashed":{},"deletedBytes":0,"failures":[],"trashEmptied":false})",
      R"({"date":0,"trashed":[{"size":1}],"deletedBytes":0,"failures":[],"trashEmptied":false})",
      R"({"date":0,"trashed":[],"deletedBytes":0,"failures":[{"path":"/a","reason":"r","kind":"x"}],"trashEmptied":false})",
      R"({"date":0,"trashed":[],"deletedBytes":0,"failures":[],"trashEmptied":0})",
      R"({"date":0,"trashed":[],"deletedBytes":0,"failures":[],"trashEmptied":false,"restoredCount":true})",
      R"({"date":0,"trashed":[],"failures":[],"trashEmptied":false})",
      R"({"date":0,"trashed":[],"deletedBytes":0,"failures":[],"trashEmptied":false,"id":0})",
      R"({"date":0,"trashed":[],"deletedBytes":0,"failures":[],"trashEmptied":false,"id":-3})",
      R"({"date":0,"trashed":[],"deletedBytes":0,"failures":[],"trashEmptied":false,"id":"7"})",
      R"({"date":0,"trashed":[],"deletedBytes":0,"failures":[],"trashEmptied":false,"id":7.5})",
  };
  for (const char* text : reports) EXPECT_FALSE(reportFromJson(json::parse(text))) << text;
}

TEST(ReportJson, ListsFailAsAWhole) {
  const std::string good = R"({"date":1,"trashed":[],"deletedBytes":0,"failures":[],"trashEmptied":false})";
  EXPECT_TRUE(decodeReports("[" + good + "," + good + "]"));
  // The cases are a good record beside an empty one, a bare object without its list, an unclosed
  // list, empty text and null. None of them yields a partial list, so a caller cannot mistake
  // damaged text for a shorter history.
  for (const std::string& text :
       {"[" + good + ",{}]", good, std::string("[") + good, std::string(""), std::string("null")}) {
    EXPECT_FALSE(decodeReports(text)) << text;
  }
}

TEST(ReportJson, ReadsEscapedSlashes) {
  // JSON allows a slash to be written with a backslash before it, and both spellings must decode
  // to the same path.
  const auto reports = decodeReports(
      R"([{"date":0,"trashed":[{"originalPath":"\/home\/ann\/a","trashedPath":"\/home\/ann\/.Trash\/a","size":1}],)"
      R"("deletedBytes":0,"failures":[],"trashEmptied":false}])");
  ASSERT_TRUE(reports);
  EXPECT_EQ(reports->at(0).trashed.at(0), (CleanupLogEntry{"/home/ann/a", "/home/ann/.Trash/a", 1}));
}

// Linux names are bytes: what JSON cannot hold as text is kept exactly under
// a second key, and the readable key keeps a form older versions still read.
TEST(ReportJson, PathsThatAreNotUtf8AreKeptExactly) {
  const std::string latin1 = "/home/ann/caf\xe9";
  // The literal percent sign sits beside invalid bytes because the exact form uses percent as its
  // escape character and so must escape the sign itself.
  const std::string trashedLatin1 = "/home/ann/.Trash/100%\xff\xfe";
  CleanupReport report;
  report.trashed = {{latin1, trashedLatin1, 1}, {"/home/ann/caf\xc3\xa9", "/home/ann/.Trash/caf\xc3\xa9", 2}};
  report.failures = {{"/home/ann/\xff\xfe", "other", Kind::other}};
  const std::string text = encodeReports({report});
  const auto decoded = decodeReports(text);
  ASSERT_TRUE(decoded) << text;
  EXPECT_EQ(decoded->at(0).trashed, report.trashed);
  // A failure's path is kept only in readable form: the bytes FF and FE each become one U+FFFD,
  // encoded as EF BF BD, so the original cannot be recovered.
  EXPECT_EQ(decoded->at(0).failures.at(0).path, "/home/ann/\xef\xbf\xbd\xef\xbf\xbd");

  const json stored = json::parse(text)[0]["trashed"];
  EXPECT_EQ(stored[0]["originalPath"], "/home/ann/caf\xef\xbf\xbd");
  EXPECT_EQ(stored[0]["originalPathBytes"], "/home/ann/caf%E9");
  EXPECT_EQ(stored[0]["trashedPath"], "/home/ann/.Trash/100%\xef\xbf\xbd\xef\xbf\xbd");
  // The percent sign becomes %25 and the two bad bytes %FF and %FE. Left alone, the sign would be
  // read back as the start of an escape.
  EXPECT_EQ(stored[0]["trashedPathBytes"], "/home/ann/.Trash/100%25%FF%FE");
  // The accented name in the second entry is valid UTF-8, so its readable keys are already exact
  // and no second ones are written.
  EXPECT_FALSE(stored[1].contains("originalPathBytes"));
  EXPECT_FALSE(stored[1].contains("trashedPathBytes"));
  // The exact form wins over the readable one.
  EXPECT_EQ(logEntryFromJson(json::parse(R"({"originalPath":"/x","originalPathBytes":"/caf%e9","size":1})")),
            (CleanupLogEntry{"/caf\xe9", std::nullopt, 1}));
}

TEST(ReportJson, IdAndPartlyDeletedAreWrittenOnlyWhenSet) {
  CleanupReport report;
  EXPECT_FALSE(toJson(report).contains("id"));
  report.id = 42;
  EXPECT_EQ(toJson(report)["id"], 42);
  EXPECT_EQ(reportFromJson(toJson(report))->id, 42);
  // A null id reads as no id, whereas the number 0 is refused.
  const auto older = reportFromJson(
      json::parse(R"({"date":0,"trashed":[],"deletedBytes":0,"failures":[],"trashEmptied":false,"id":null})"));
  ASSERT_TRUE(older);
  EXPECT_FALSE(older->id);

  CleanupLogEntry entry{"/a", "/t/a", 1};
  // False is the default and is left out, so an explicit false and a missing key decode to the
  // same entry.
  EXPECT_FALSE(toJson(entry).contains("partlyDeleted"));
  entry.partlyDeleted = true;
  EXPECT_EQ(toJson(entry)["partlyDeleted"], true);
  EXPECT_EQ(logEntryFromJson(toJson(entry)), entry);
  EXPECT_EQ(logEntryFromJson(json::parse(R"({"originalPath":"/a","size":1,"partlyDeleted":false})")),
            (CleanupLogEntry{"/a", std::nullopt, 1}));
}

TEST(RecordValues, EqualityAndHashingUseEveryField) {
  const CleanupLogEntry entry{"/a", "/t/a", 1};
  // Each row differs from the base entry in one field, so a field left out of the comparison or
  // the hash shows up as a failure on its own row.
  const CleanupLogEntry entries[] = {{"/b", "/t/a", 1},
                                     {"/a", std::nullopt, 1},
                                     {"/a", "/t/a", 2},
                                     {"/a", "/t/a", 1, ItemIdentity{1, 2, 3}},
                                     {"/a", "/t/a", 1, std::nullopt, true}};
  for (const auto& other : entries) {
    EXPECT_NE(other, entry);
    EXPECT_NE(hashValue(other), hashValue(entry));
  }
  EXPECT_EQ(hashValue(CleanupLogEntry(entry)), hashValue(entry));

  const CleanupFailure failure{"/a", "r", Kind::other};
  const CleanupFailure failures[] = {
      {"/b", "r", Kind::other}, {"/a", "s", Kind::other}, {"/a", "r", std::nullopt}, {"/a", "r", Kind::cancelled}};
  for (const auto& other : failures) {
    EXPECT_NE(other, failure);
    EXPECT_NE(hashValue(other), hashValue(failure));
  }
}

TEST(ReportOutcome, FollowsTheMarkersAndContents) {
  struct Case {
    const char* name;
    CleanupReport report;
    std::int64_t trashedBytes;
    bool removedNothing;
    bool inTrash;
  };
  CleanupReport trashed;
  // The second entry has no path in the Trash but still counts towards the total, giving 3 + 4 =
  // 7.
  trashed.trashed = {{"/a", "/t/a", 3}, {"/b", std::nullopt, 4}};
  CleanupReport failedOnly;
  failedOnly.failures = {{"/a", "protected", Kind::protected_}};
  CleanupReport deletedAndFailed = failedOnly;
  deletedAndFailed.deletedBytes = 10;
  CleanupReport restored = trashed;
  // Having a restored count at all marks the report as restored, even at zero, so it no longer
  // counts as in the Trash.
  restored.restoredCount = 0;
  CleanupReport emptied = trashed;
  emptied.trashEmptied = true;
  CleanupReport zeroBytes;
  // Being in the Trash follows from the entries and not from their sizes, so an item of zero bytes
  // still qualifies.
  zeroBytes.trashed = {{"/a", "/t/a", 0}};
  // Removing nothing takes a failure with nothing trashed or deleted: the 10 deleted bytes turn it
  // false, and so does the empty report, which has no failure. Deleted bytes stay out of the
  // trashed total, and emptying or restoring leaves that total at 7.
  const Case cases[] = {
      {"trashed", trashed, 7, false, true},
      {"failures only", failedOnly, 0, true, false},
      {"deleted and failed", deletedAndFailed, 0, false, false},
      {"restored none", restored, 7, false, false},
      {"emptied", emptied, 7, false, false},
      {"zero bytes trashed", zeroBytes, 0, false, true},
      {"empty", CleanupReport{}, 0, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(trashedBytes(c.report), c.trashedBytes) << c.name;
    EXPECT_EQ(removedNothing(c.report), c.removedNothing) << c.name;
    EXPECT_EQ(isInTrash(c.report), c.inTrash) << c.name;
  }
}

}  // namespace
}  // namespace tidemark
