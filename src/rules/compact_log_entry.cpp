// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/compact_log_entry.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "rules/json_fields.h"
#include "rules/path_json.h"

namespace tidemark {

namespace {
namespace jf = json_fields;
using nlohmann::json;
using path_json::pathField;
using path_json::putPath;

// Turns cleanup log entries into short JSON records that leave out whatever a set of shared facts
// already says, and rebuilds the entries from them. Writing takes two passes: the facts are
// gathered over the whole list first, then a CompactListWriter emits them and one record per
// entry. Reading needs the same facts before the first record, because times and paths are
// restored from them. compactJson and entryFromCompactJson mirror each other: each default one
// omits is a default the other fills in, so they have to change together. While decoding, a Field
// keeps "absent" apart from "malformed", and one malformed record rejects its whole list.
constexpr std::int64_t kNanosPerSecond = 1'000'000'000;
constexpr std::int64_t kSecondsPerDay = 86'400;
// Further than this, an offset is no time zone's: refused, so that adding it cannot overflow.
constexpr std::int64_t kLargestDateOffset = 1'000'000'000'000;

using json_fields::dumped;

// Differences of change times wrap around, so that any two come back exactly.
std::int64_t wrappedDifference(std::int64_t a, std::int64_t b) {
  // Unsigned arithmetic wraps where signed overflow would be undefined. With a the smallest int64
  // and b = 1 this gives the largest int64.
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b));
}
// Undoes wrappedDifference: adding b to the difference of a and b gives a again, even where the
// difference wrapped.
std::int64_t wrappedSum(std::int64_t a, std::int64_t b) {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}

// Plain division rounds towards zero, which would put times before 1970 in the wrong day or
// second. For -1 by 86400 the quotient is 0, 0 > -1 holds, and the result is -1. `by` must be
// positive.
std::int64_t floorDivision(std::int64_t value, std::int64_t by) {
  const std::int64_t quotient = value / by;
  return quotient * by > value ? quotient - 1 : quotient;
}

// Days since 1970-01-01 of a proleptic Gregorian date (month 1 to 12).
std::int64_t daysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day) {
  // January and February count with the year before, so a leap day is the last day of its shifted
  // year and the month formula needs no special case.
  year -= month <= 2;
  // The calendar repeats every 400 years, which are 146097 days. Rounding down keeps yearOfEra
  // within 0 to 399 even for January of year 0, which has just become year -1.
  const std::int64_t era = floorDivision(year, 400);
  const std::int64_t yearOfEra = year - era * 400;
  // Months count from March as 0, and (153 * m + 2) / 5 is the number of days before month m: 31
  // for April (m = 1), 61 for May (m = 2).
  const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 719468 is the day number of 1970-01-01 counted from 0000-03-01, so that date comes out as 0.
  return era * 146097 + dayOfEra - 719468;
}

// "2027-01-03T10:00:00" as seconds since 1970 read as UTC; absent for any other form.
std::optional<std::int64_t> naiveSeconds(std::string_view date) {
  constexpr std::string_view kForm = "0000-00-00T00:00:00";
  if (date.size() != kForm.size()) return std::nullopt;
  for (std::size_t i = 0; i < kForm.size(); ++i) {
    const bool digit = date[i] >= '0' && date[i] <= '9';
    // A '0' in the form stands for any digit, and the other characters must match exactly. After
    // this loop `number` can convert without checks of its own.
    if (kForm[i] == '0' ? !digit : date[i] != kForm[i]) return std::nullopt;
  }
  const auto number = [date](std::size_t at, std::size_t length) {
    std::int64_t value = 0;
    for (std::size_t i = at; i < at + length; ++i) value = value * 10 + (date[i] - '0');
    return value;
  };
  const std::int64_t month = number(5, 2);
  // daysFromCivil needs a month of 1 to 12. An odd day or hour merely carries over into the sum;
  // compactJson then sees that the predicted text differs and writes the date itself.
  if (month < 1 || month > 12) return std::nullopt;
  // For "2027-01-03T10:00:00" this is 20821 days * 86400 + 36000 = 1798970400.
  return daysFromCivil(number(0, 4), month, number(8, 2)) * kSecondsPerDay + number(11, 2) * 3600 + number(14, 2) * 60 +
         number(17, 2);
}

// Seconds since 1970 as a date of that form, read as UTC; empty beyond the year 9999.
std::string naiveDate(std::int64_t seconds) {
  // Rounding down keeps inDay within 0 to 86399: -1 second is day -1 and second 86399, that is
  // 1969-12-31T23:59:59.
  const std::int64_t days = floorDivision(seconds, kSecondsPerDay);
  const std::int64_t inDay = seconds - days * kSecondsPerDay;
  const std::int64_t z = days + 719468;
  const std::int64_t era = floorDivision(z, 146097);
  const std::int64_t dayOfEra = z - era * 146097;
  // The corrections take out the leap days before dividing by 365. Day 1460, the leap day closing
  // the fourth year, gives 1459 / 365 = 3; uncorrected it would fall into the fifth.
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Inverts the month formula of daysFromCivil: day 31 of the shifted year gives 157 / 153 = 1,
  // which is April, and the next line makes it day 1.
  const std::int64_t shifted = (5 * dayOfYear + 2) / 153;
  const std::int64_t day = dayOfYear - (153 * shifted + 2) / 5 + 1;
  const std::int64_t month = shifted < 10 ? shifted + 3 : shifted - 9;
  const std::int64_t year = yearOfEra + era * 400 + (month <= 2);
  if (year < 0 || year > 9999) return {};
  char text[96];
  std::snprintf(text, sizeof text, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lld", static_cast<long long>(year),
                static_cast<long long>(month), static_cast<long long>(day), static_cast<long long>(inDay / 3600),
                static_cast<long long>(inDay / 60 % 60), static_cast<long long>(inDay % 60));
  return text;
}

// The deletion date a move writes for an info file of this change time.
std::optional<std::string> predictedDate(std::int64_t infoChangeTime, const SharedEntryFacts& facts) {
  // With no prediction compactJson has to write the date, and infoFileField refuses a record that
  // lacks it.
  if (!facts.dateOffset) return std::nullopt;
  return naiveDate(floorDivision(infoChangeTime, kNanosPerSecond) + *facts.dateOffset);
}

// A change time at second 1798963200 with a date that reads as 1798970400 gives 7200, two hours
// ahead of UTC. Four-digit years and nanosecond times keep the result well inside
// kLargestDateOffset, so asDateOffset accepts what was written.
std::optional<std::int64_t> dateOffsetOf(const WrittenTrashInfo& info) {
  const std::optional<std::int64_t> seconds = naiveSeconds(info.deletionDate);
  if (!seconds) return std::nullopt;
  return *seconds - floorDivision(info.changeTime, kNanosPerSecond);
}

std::optional<std::int64_t> asDateOffset(const json& value) {
  const auto offset = jf::asInt64(value);
  if (!offset || *offset > kLargestDateOffset || *offset < -kLargestDateOffset) return std::nullopt;
  return offset;
}

// `folder` + "/" + `name`, in no more memory than it needs: a million of them may be kept.
std::string joined(std::string_view folder, std::string_view name) {
  std::string path;
  path.reserve(folder.size() + 1 + name.size());
  path.append(folder).append("/").append(name);
  return path;
}

// The last part of a path: what a trashed copy is named after.
std::string_view baseName(std::string_view path) {
  // The result is a view into `path` and is valid only as long as the caller's text.
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// [a, b] or [a, b, c] of an unsigned, a signed and an unsigned number.
struct NumberTriple {
  // The inode, in "i" and in "f" alike.
  std::uint64_t first = 0;
  // A change time less its base: the shared time for "i"; for "f" the copy's own change time, or
  // the shared one when the entry has no identity.
  std::int64_t second = 0;
  // The device, given only in an "i" where it differs from the shared one.
  std::optional<std::uint64_t> third;
};

std::optional<NumberTriple> asTriple(const json& value, bool mayHaveThird) {
  // The size is checked before the elements are read by index.
  if (!value.is_array() || value.size() < 2 || value.size() > (mayHaveThird ? 3u : 2u)) return std::nullopt;
  const auto first = jf::asUInt64(value[0]);
  const auto second = jf::asInt64(value[1]);
  const auto third = value.size() == 3 ? jf::asUInt64(value[2]) : std::nullopt;
  // A third element that is there but no unsigned number is an error, unlike one left out.
  if (!first || !second || (value.size() == 3 && !third)) return std::nullopt;
  return NumberTriple{*first, *second, third};
}

std::optional<NumberTriple> asIdentityTriple(const json& value) { return asTriple(value, true); }
std::optional<NumberTriple> asInfoPair(const json& value) { return asTriple(value, false); }

bool isTrue(const jf::Field<bool>& field) { return field.value.value_or(false); }

// Where an entry's trashed copy lies, from "t", "tp" and "untracked".
jf::Field<std::optional<std::string>> trashedPathField(const json& record, const SharedEntryFacts& facts,
                                                       std::string_view original) {
  auto name = pathField(record, "t", false);
  auto path = pathField(record, "tp", false);
  auto untracked = jf::optional<bool>(record, "untracked", jf::asBool);
  if (!name.ok || !path.ok || !untracked.ok) return {};
  // The three say where the copy lies in ways that exclude each other, so a record with two of
  // them is refused.
  if (int{name.value.has_value()} + int{path.value.has_value()} + int{isTrue(untracked)} > 1) return {};
  // The outer optional is set and the inner one empty: a valid answer of "no path".
  // entryFromCompactJson dereferences the outer one after checking ok, so every successful return
  // must set it.
  if (isTrue(untracked)) return {true, std::optional<std::string>()};
  if (path.value) return {true, std::move(path.value)};
  // With no shared folder compactJson writes no "untracked", so silence means no path here, while
  // a bare name has no folder to be joined to and fails.
  if (!facts.trashFolder) return {!name.value, std::optional<std::string>()};
  const std::string_view copyName = name.value ? std::string_view(*name.value) : baseName(original);
  return {true, joined(*facts.trashFolder, copyName)};
}

jf::Field<WrittenTrashInfo> infoFileField(const json& record, const SharedEntryFacts& facts,
                                          const std::optional<ItemIdentity>& identity, const std::string& original) {
  auto pair = jf::optional<NumberTriple>(record, "f", asInfoPair);
  auto date = pathField(record, "d", false);
  auto path = pathField(record, "fp", false);
  if (!pair.ok || !date.ok || !path.ok) return {};
  // No "f" means no info file; a date or path for one would then belong to nothing.
  if (!pair.value) return {!date.value && !path.value, std::nullopt};
  WrittenTrashInfo info;
  info.inode = pair.value->first;
  // The base must be the one compactJson subtracts, so the entry's identity has to be decoded
  // before this. The predicted date below in turn needs the change time set here.
  info.changeTime = wrappedSum(identity ? identity->changeTime : facts.changeTime, pair.value->second);
  info.path = path.value ? std::move(*path.value) : original;
  std::optional<std::string> deletionDate = date.value ? std::move(date.value) : predictedDate(info.changeTime, facts);
  if (!deletionDate) return {};
  info.deletionDate = std::move(*deletionDate);
  return {true, std::move(info)};
}

jf::Field<TrashDirectoryIdentity> trashDirectoryField(const json& record, const SharedEntryFacts& facts) {
  auto own = jf::optional<TrashDirectoryIdentity>(record, "trashDirectory", trashDirectoryFromJson);
  auto none = jf::optional<bool>(record, "noTrashDirectory", jf::asBool);
  if (!own.ok || !none.ok || (own.value && isTrue(none))) return {};
  // For "noTrashDirectory" `own` is ok but empty, which keeps the shared directory from being
  // filled in.
  if (own.value || isTrue(none)) return own;
  return {true, facts.trashDirectory};
}

}  // namespace

void SharedFactsBuilder::add(const CleanupLogEntry& entry) {
  if (!hasTrashFolder_ && entry.trashedPath) {
    // A path without a slash leaves the flag unset, so a later entry can still supply the folder.
    if (const auto folder = groupFolderOf(*entry.trashedPath)) {
      facts_.trashFolder = std::string(*folder);
      hasTrashFolder_ = true;
    }
  }
  // changeTime is a plain number whose 0 could be real, hence the separate flag. Device and time
  // come from the same entry.
  if (!hasChangeTime_ && entry.trashedIdentity) {
    facts_.device = entry.trashedIdentity->device;
    facts_.changeTime = entry.trashedIdentity->changeTime;
    hasChangeTime_ = true;
  }
  if (!facts_.trashDirectory && entry.trashDirectory) facts_.trashDirectory = entry.trashDirectory;
  // A date in another form yields no offset, and the next entry with an info file is tried.
  if (!facts_.dateOffset && entry.infoFile) facts_.dateOffset = dateOffsetOf(*entry.infoFile);
}

SharedEntryFacts sharedFactsOf(const std::vector<CleanupLogEntry>& entries) {
  SharedFactsBuilder builder;
  for (const CleanupLogEntry& entry : entries) builder.add(entry);
  return builder.facts();
}

json toJson(const SharedEntryFacts& facts) {
  json object = json::object();
  if (facts.trashFolder) putPath(object, "trash", *facts.trashFolder);
  if (facts.device) object["device"] = *facts.device;
  if (facts.trashDirectory) object["trashDirectory"] = toJson(*facts.trashDirectory);
  // Zero can be left out because sharedFactsFromJson reads an absent time as 0.
  if (facts.changeTime != 0) object["changeTime"] = facts.changeTime;
  if (facts.dateOffset) object["dateOffset"] = *facts.dateOffset;
  return object;
}

std::optional<SharedEntryFacts> sharedFactsFromJson(const json& object) {
  if (!object.is_object()) return std::nullopt;
  auto trash = pathField(object, "trash", false);
  auto device = jf::optional<std::uint64_t>(object, "device", jf::asUInt64);
  auto directory = jf::optional<TrashDirectoryIdentity>(object, "trashDirectory", trashDirectoryFromJson);
  auto changeTime = jf::optional<std::int64_t>(object, "changeTime", jf::asInt64);
  auto offset = jf::optional<std::int64_t>(object, "dateOffset", asDateOffset);
  // One bad member rejects all the facts, since a wrong base would shift the times of the records
  // counted from it.
  if (!(trash.ok && device.ok && directory.ok && changeTime.ok && offset.ok)) return std::nullopt;
  return SharedEntryFacts{std::move(trash.value), device.value, std::move(directory.value),
                          changeTime.value.value_or(0), offset.value};
}

std::optional<std::string_view> groupFolderOf(const std::string& originalPath) {
  // "/a" has an empty folder, not an absent one, and `joined` turns it back into "/a". The
  // returned view points into the argument, which must outlive it.
  const std::size_t slash = originalPath.rfind('/');
  if (slash == std::string::npos) return std::nullopt;
  return std::string_view(originalPath).substr(0, slash);
}

json compactJson(const CleanupLogEntry& entry, const SharedEntryFacts& facts) {
  json record = json::object();
  const std::optional<std::string_view> folder = groupFolderOf(entry.originalPath);
  if (folder) {
    // "/home/u/a.txt" is stored as "a.txt"; the + 1 skips the slash. The folder itself is stated
    // by the group.
    putPath(record, "n", entry.originalPath.substr(folder->size() + 1));
  } else {
    putPath(record, "p", entry.originalPath);
  }
  record["s"] = entry.size;
  if (!entry.trashedPath) {
    // Without this mark the decoder would place the copy in the shared folder under its original
    // name.
    if (facts.trashFolder) record["untracked"] = true;
  } else if (facts.trashFolder && groupFolderOf(*entry.trashedPath) == *facts.trashFolder) {
    const std::string copyName = entry.trashedPath->substr(facts.trashFolder->size() + 1);
    // The name is written only when the copy is called something else, as "a.2.txt" for "a.txt".
    if (copyName != baseName(entry.originalPath)) putPath(record, "t", copyName);
  } else {
    putPath(record, "tp", *entry.trashedPath);
  }
  if (const auto& identity = entry.trashedIdentity) {
    json triple = {identity->inode, wrappedDifference(identity->changeTime, facts.changeTime)};
    // An absent shared device also compares unequal, so the device is then written in the record.
    if (facts.device != identity->device) triple.push_back(identity->device);
    record["i"] = std::move(triple);
  }
  if (const auto& info = entry.infoFile) {
    const std::int64_t from = entry.trashedIdentity ? entry.trashedIdentity->changeTime : facts.changeTime;
    record["f"] = {info->inode, wrappedDifference(info->changeTime, from)};
    // An absent prediction differs from any date, so the date is written then too.
    if (predictedDate(info->changeTime, facts) != info->deletionDate) putPath(record, "d", info->deletionDate);
    if (info->path != entry.originalPath) putPath(record, "fp", info->path);
  }
  // Three cases: the same as the shared one writes nothing, a different one is written whole, and
  // none at all has to be said outright.
  if (entry.trashDirectory != facts.trashDirectory) {
    if (entry.trashDirectory) {
      record["trashDirectory"] = toJson(*entry.trashDirectory);
    } else {
      record["noTrashDirectory"] = true;
    }
  }
  if (entry.partlyDeleted) record["partlyDeleted"] = true;
  return record;
}

std::optional<CleanupLogEntry> entryFromCompactJson(const json& record, const SharedEntryFacts& facts,
                                                    const std::optional<std::string>& folder) {
  if (!record.is_object()) return std::nullopt;
  auto name = pathField(record, "n", false);
  auto path = pathField(record, "p", false);
  auto size = jf::required<std::int64_t>(record, "s", jf::asInt64);
  auto identity = jf::optional<NumberTriple>(record, "i", asIdentityTriple);
  auto partlyDeleted = jf::optional<bool>(record, "partlyDeleted", jf::asBool);
  if (!(name.ok && path.ok && size.ok && identity.ok && partlyDeleted.ok)) return std::nullopt;
  // Exactly one of "n" and "p" must be there, and "n" means nothing without the group's folder.
  if (name.value.has_value() == path.value.has_value() || (name.value && !folder)) return std::nullopt;
  CleanupLogEntry entry;
  entry.originalPath = name.value ? joined(*folder, *name.value) : std::move(*path.value);
  entry.size = *size.value;
  if (const auto& triple = identity.value) {
    const std::optional<std::uint64_t> device = triple->third ? triple->third : facts.device;
    if (!device) return std::nullopt;
    entry.trashedIdentity = ItemIdentity{*device, triple->first, wrappedSum(facts.changeTime, triple->second)};
  }
  // These steps use the original path and the identity, so both must be set by now.
  auto trashedPath = trashedPathField(record, facts, entry.originalPath);
  auto info = infoFileField(record, facts, entry.trashedIdentity, entry.originalPath);
  auto directory = trashDirectoryField(record, facts);
  if (!(trashedPath.ok && info.ok && directory.ok)) return std::nullopt;
  entry.trashedPath = std::move(*trashedPath.value);
  entry.infoFile = std::move(info.value);
  entry.trashDirectory = std::move(directory.value);
  entry.partlyDeleted = isTrue(partlyDeleted);
  return entry;
}

jf::Field<std::string> groupFolderField(const json& group) { return pathField(group, "folder", false); }

CompactListWriter::CompactListWriter(SharedEntryFacts facts, std::function<void(std::string_view)> out)
    : facts_(std::move(facts)), out_(std::move(out)) {}

std::string CompactListWriter::opening() const {
  // The text has no braces around it: the caller writes "{" before it and closes the object after
  // finish().
  return R"("format":)" + std::to_string(kCompactFormat) + R"(,"common":)" + dumped(toJson(facts_)) + R"(,"trashed":[)";
}

void CompactListWriter::add(const CleanupLogEntry& entry) {
  const std::optional<std::string_view> folder = groupFolderOf(entry.originalPath);
  // An entry without a folder carries its whole path and fits into any open group. Only neighbours
  // are compared, so a folder that comes back later opens a second group.
  if (inGroup_ && (!folder || folder_ == *folder)) {
    out_(",");
  } else {
    if (inGroup_) out_("]},");
    json group = json::object();
    if (folder) putPath(group, "folder", std::string(*folder));
    std::string text = dumped(group);
    text.pop_back();  // its "}": the items follow
    out_(text + (group.empty() ? "" : ",") + R"("items":[)");
    if (folder) folder_ = std::string(*folder);
    inGroup_ = true;
  }
  out_(dumped(compactJson(entry, facts_)));
}

void CompactListWriter::finish() {
  // An empty list never opened a group and needs only the outer bracket. inGroup_ stays set, so a
  // writer serves one list.
  if (inGroup_) out_("]}");
  out_("]");
}

std::optional<std::vector<CleanupLogEntry>> compactEntriesFromJson(const json& groups, const SharedEntryFacts& facts) {
  if (!groups.is_array()) return std::nullopt;
  std::vector<CleanupLogEntry> entries;
  for (const json& group : groups) {
    const jf::Field<std::string> folder = groupFolderField(group);
    const json& items = jf::member(group, "items");
    if (!group.is_object() || !folder.ok || !items.is_array()) return std::nullopt;
    for (const json& record : items) {
      std::optional<CleanupLogEntry> entry = entryFromCompactJson(record, facts, folder.value);
      // No partial list is returned: one bad record discards the entries read so far.
      if (!entry) return std::nullopt;
      entries.push_back(std::move(*entry));
    }
  }
  return entries;
}

std::string encodeCompactReports(const std::vector<CleanupReport>& reports) {
  std::string text = "[";
  for (const CleanupReport& report : reports) {
    if (text.size() > 1) text += ',';
    CompactListWriter writer(sharedFactsOf(report.trashed), [&text](std::string_view piece) { text += piece; });
    text += "{" + writer.opening();
    for (const CleanupLogEntry& entry : report.trashed) writer.add(entry);
    writer.finish();
    CleanupReport rest = report;
    rest.trashed = {};
    json members = toJson(rest);
    // The compact list under this key is already in the text; leaving the key would state it
    // twice.
    members.erase("trashed");
    // Dropping the first character removes the "{" of these members, and their "}" closes the
    // report opened above.
    text += "," + dumped(members).substr(1);
  }
  return text + "]";
}

}  // namespace tidemark
