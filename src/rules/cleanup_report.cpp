// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/cleanup_report.h"

#include <array>
#include <cmath>
#include <new>

#include <nlohmann/json.hpp>

#include "rules/compact_log_entry.h"
#include "rules/hash_combine.h"
#include "rules/json_fields.h"
#include "rules/path_json.h"

namespace tidemark {

namespace {
namespace jf = json_fields;
using nlohmann::json;
using path_json::pathField;
using path_json::putPath;
using Kind = CleanupFailure::Kind;

// Turns cleanup reports into the JSON text of a history and back, and answers short questions
// about a report. encodeReports builds each report through nested toJson overloads; decodeReports
// hands each finished object to reportFromJson, which calls the decoders for entries and failures.
// The decoders of single objects read their fields into ok/value pairs and test the flags before
// they use a value, so one bad field fails the whole history. The table is indexed by
// CleanupFailure::Kind and must keep its order.
constexpr std::array<std::string_view, 5> kKindNames = {"protected", "notPermitted", "cancelled", "automationDenied",
                                                        "other"};

// Report dates count seconds from 2001-01-01 00:00:00 UTC.
constexpr double kReferenceDateOffset = 978307200.0;
// Dates further than this from the reference date (about 250 years) are not
// representable as clock time points and are treated as invalid.
constexpr double kMaxReferenceSeconds = 8e9;

double referenceSeconds(std::chrono::system_clock::time_point date) {
  using Seconds = std::chrono::duration<double>;
  // Going through a double keeps fractions of a second; dates before the reference come out
  // negative.
  return std::chrono::duration_cast<Seconds>(date.time_since_epoch()).count() - kReferenceDateOffset;
}

std::optional<std::chrono::system_clock::time_point> dateFromReferenceSeconds(double seconds) {
  // The test for finite values is needed on its own, because a comparison with NaN is false and
  // would let it through. At the limit, 8e9 + 978,307,200 seconds is about 8.98e18 nanoseconds,
  // still below the 64-bit maximum of about 9.22e18.
  if (!std::isfinite(seconds) || std::fabs(seconds) > kMaxReferenceSeconds) return std::nullopt;
  // Rounding down keeps the fraction from being negative, also before the reference date: -1.25
  // splits into -2 whole seconds and 750,000,000 nanoseconds.
  const double whole = std::floor(seconds);
  const auto nanos =
      std::chrono::seconds(static_cast<std::int64_t>(whole) + static_cast<std::int64_t>(kReferenceDateOffset)) +
      std::chrono::nanoseconds(std::llround((seconds - whole) * 1e9));
  return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(nanos));
}

// An unknown name is absent here just like a wrong type, which makes the failure record invalid
// rather than one without a kind.
std::optional<Kind> asKind(const json& value) {
  const auto text = jf::asString(value);
  return text ? failureKindFromString(*text) : std::nullopt;
}

std::optional<ItemIdentity> asIdentity(const json& object) {
  if (!object.is_object()) return std::nullopt;
  auto device = jf::required<std::uint64_t>(object, "device", jf::asUInt64);
  auto inode = jf::required<std::uint64_t>(object, "inode", jf::asUInt64);
  auto changeTime = jf::required<std::int64_t>(object, "changeTime", jf::asInt64);
  if (!(device.ok && inode.ok && changeTime.ok)) return std::nullopt;
  return ItemIdentity{*device.value, *inode.value, *changeTime.value};
}

json toJson(const ItemIdentity& identity) {
  // nlohmann::json makes an object of a braced list only when each element is a pair that starts
  // with a string; otherwise it makes an array.
  return {{"device", identity.device}, {"inode", identity.inode}, {"changeTime", identity.changeTime}};
}

// Ids are positive, so 0 and -1 are refused and 1 is the smallest that passes.
std::optional<std::int64_t> asReportId(const json& value) {
  const auto id = jf::asInt64(value);
  if (!id || *id <= 0) return std::nullopt;
  return id;
}

json toJson(const WrittenTrashInfo& info) {
  json object = {{"inode", info.inode}, {"changeTime", info.changeTime}, {"deletionDate", info.deletionDate}};
  // The path goes through putPath rather than into the list above, as it may hold bytes that are
  // not UTF-8.
  putPath(object, "path", info.path);
  return object;
}

std::optional<WrittenTrashInfo> asInfoFile(const json& object) {
  if (!object.is_object()) return std::nullopt;
  auto inode = jf::required<std::uint64_t>(object, "inode", jf::asUInt64);
  auto changeTime = jf::required<std::int64_t>(object, "changeTime", jf::asInt64);
  auto date = jf::required<std::string>(object, "deletionDate", jf::asString);
  auto path = pathField(object, "path", true);
  if (!(inode.ok && changeTime.ok && date.ok && path.ok)) return std::nullopt;
  return WrittenTrashInfo{*inode.value, *changeTime.value, std::move(*path.value), std::move(*date.value)};
}

std::optional<TrashDirectoryIdentity> asTrashDirectory(const json& object) { return trashDirectoryFromJson(object); }

// These forwarders give the public decoders, defined further down, the names used by the list
// converters.
std::optional<CleanupLogEntry> asLogEntry(const json& value) { return logEntryFromJson(value); }
std::optional<CleanupFailure> asFailure(const json& value) { return failureFromJson(value); }

// An array whose every element converts; absent when any one does not.
template <typename T>
std::optional<std::vector<T>> asListOf(const json& value, std::optional<T> (*convert)(const json&)) {
  // An empty array is a valid empty list, not an absent one.
  if (!value.is_array()) return std::nullopt;
  std::vector<T> list;
  list.reserve(value.size());
  for (const auto& element : value) {
    auto converted = convert(element);
    if (!converted) return std::nullopt;
    list.push_back(std::move(*converted));
  }
  return list;
}

// Stops reading a history at the first value that cannot be part of one.
struct NotAHistory {};

std::optional<std::vector<CleanupLogEntry>> asLogEntries(const json& value) { return asListOf(value, asLogEntry); }
std::optional<std::vector<CleanupFailure>> asFailures(const json& value) { return asListOf(value, asFailure); }

// The report's entries, in the form its "format" says.
jf::Field<std::vector<CleanupLogEntry>> trashedField(const json& object) {
  // Without a "format" the entries are one object each, as toJson writes them. With one, only
  // kCompactFormat is accepted, and the entries are rebuilt from the groups under "trashed" and
  // the facts they share under "common".
  auto format = jf::optional<std::int64_t>(object, "format", jf::asInt64);
  if (!format.ok) return {};
  if (!format.value) return jf::required<std::vector<CleanupLogEntry>>(object, "trashed", asLogEntries);
  auto facts = jf::required<SharedEntryFacts>(object, "common", sharedFactsFromJson);
  // Both tests must pass before `facts` is dereferenced below.
  if (*format.value != kCompactFormat || !facts.ok) return {};
  auto entries = compactEntriesFromJson(jf::member(object, "trashed"), *facts.value);
  return {entries.has_value(), std::move(entries)};
}

// A number outside the accepted range fails like a wrong type, and takes the report with it, since
// "date" is required.
std::optional<std::chrono::system_clock::time_point> asDate(const json& value) {
  const auto seconds = jf::asNumber(value);
  return seconds ? dateFromReferenceSeconds(*seconds) : std::nullopt;
}
}  // namespace

std::string_view toString(Kind kind) {
  // A value outside the table gives an empty view instead of reading past its end.
  const auto index = static_cast<std::size_t>(kind);
  return index < kKindNames.size() ? kKindNames[index] : std::string_view();
}

// The index found becomes the kind, so "cancelled" at index 2 gives Kind::cancelled.
std::optional<Kind> failureKindFromString(std::string_view text) {
  for (std::size_t i = 0; i < kKindNames.size(); ++i) {
    if (kKindNames[i] == text) return static_cast<Kind>(i);
  }
  return std::nullopt;
}

// Counts only what went to the Trash; `deletedBytes` is not part of the sum.
std::int64_t trashedBytes(const CleanupReport& report) {
  std::int64_t total = 0;
  for (const CleanupLogEntry& entry : report.trashed) total += entry.size;
  return total;
}

bool removedNothing(const CleanupReport& report) {
  // A report without failures does not count, even if it removed nothing.
  return report.trashed.empty() && report.deletedBytes == 0 && !report.failures.empty();
}

bool isInTrash(const CleanupReport& report) {
  // The test is whether `restoredCount` is present, not its value: a count of 0 also makes this
  // false.
  return !report.trashed.empty() && !report.trashEmptied && !report.restoredCount;
}

// Takes only some fields of `infoFile` and `trashDirectory`, which is enough for equal entries to
// hash alike. Entries that differ only in the rest, such as the deletion date, share a hash and
// are left to operator== to tell apart.
std::size_t hashValue(const CleanupLogEntry& entry) {
  std::size_t seed = 0;
  hashCombine(seed, entry.originalPath);
  hashCombine(seed, entry.trashedPath);
  hashCombine(seed, entry.size);
  // Presence flags go in even when the member is absent, so that an absent identity adds something
  // different from a present one.
  hashCombine(seed, entry.trashedIdentity.has_value());
  if (const auto& identity = entry.trashedIdentity) {
    hashCombine(seed, identity->device);
    hashCombine(seed, identity->inode);
    hashCombine(seed, identity->changeTime);
  }
  hashCombine(seed, entry.partlyDeleted);
  hashCombine(seed, entry.infoFile.has_value());
  if (const auto& info = entry.infoFile) {
    hashCombine(seed, info->inode);
    hashCombine(seed, info->changeTime);
  }
  hashCombine(seed, entry.trashDirectory.has_value());
  if (const auto& directory = entry.trashDirectory) hashCombine(seed, directory->filesInode);
  return seed;
}

std::size_t hashValue(const CleanupFailure& failure) {
  std::size_t seed = 0;
  hashCombine(seed, failure.path);
  hashCombine(seed, failure.reason);
  hashCombine(seed, failure.kind.has_value());
  if (failure.kind) hashCombine(seed, toString(*failure.kind));
  return seed;
}

json toJson(const CleanupLogEntry& entry) {
  json object = {{"size", entry.size}};
  putPath(object, "originalPath", entry.originalPath);
  if (entry.trashedPath) putPath(object, "trashedPath", *entry.trashedPath);
  if (entry.trashedIdentity) object["trashedIdentity"] = toJson(*entry.trashedIdentity);
  // Written only when true; logEntryFromJson reads a missing key as false.
  if (entry.partlyDeleted) object["partlyDeleted"] = true;
  if (entry.infoFile) object["infoFile"] = toJson(*entry.infoFile);
  if (entry.trashDirectory) object["trashDirectory"] = toJson(*entry.trashDirectory);
  return object;
}

json toJson(const CleanupFailure& failure) {
  // Unlike the paths of an entry, this one is stored as a plain string, so bytes that are not
  // UTF-8 are replaced when encodeReports writes the text.
  json object = {{"path", failure.path}, {"reason", failure.reason}};
  if (failure.kind) object["kind"] = toString(*failure.kind);
  return object;
}

// Always writes the form with one object per entry and no "format" key, which trashedField reads
// in its first branch. An absent `restoredCount` or `id` is left out.
json toJson(const CleanupReport& report) {
  json trashed = json::array();
  for (const auto& entry : report.trashed) trashed.push_back(toJson(entry));
  json failures = json::array();
  for (const auto& failure : report.failures) failures.push_back(toJson(failure));
  json object = {{"date", referenceSeconds(report.date)},
                 {"trashed", std::move(trashed)},
                 {"deletedBytes", report.deletedBytes},
                 {"failures", std::move(failures)},
                 {"trashEmptied", report.trashEmptied}};
  if (report.restoredCount) object["restoredCount"] = *report.restoredCount;
  if (report.id) object["id"] = *report.id;
  return object;
}

json toJson(const TrashDirectoryIdentity& directory) {
  json object = {{"fileSystem", directory.fileSystem}, {"filesInode", directory.filesInode}};
  // The birth time may be unknown; leaving the key out lets trashDirectoryFromJson give it back as
  // absent.
  if (directory.filesBirthTime) object["filesBirthTime"] = *directory.filesBirthTime;
  return object;
}

std::optional<TrashDirectoryIdentity> trashDirectoryFromJson(const json& object) {
  if (!object.is_object()) return std::nullopt;
  auto fileSystem = jf::required<std::string>(object, "fileSystem", jf::asString);
  auto inode = jf::required<std::uint64_t>(object, "filesInode", jf::asUInt64);
  auto birth = jf::optional<std::int64_t>(object, "filesBirthTime", jf::asInt64);
  if (!(fileSystem.ok && inode.ok && birth.ok)) return std::nullopt;
  return TrashDirectoryIdentity{std::move(*fileSystem.value), *inode.value, birth.value};
}

std::optional<CleanupLogEntry> logEntryFromJson(const json& object) {
  if (!object.is_object()) return std::nullopt;
  // An entry must have an original path but may lack a trashed one, hence the different last
  // arguments: the first value is dereferenced below, the second is passed on as an optional.
  auto originalPath = pathField(object, "originalPath", true);
  auto trashedPath = pathField(object, "trashedPath", false);
  auto size = jf::required<std::int64_t>(object, "size", jf::asInt64);
  auto identity = jf::optional<ItemIdentity>(object, "trashedIdentity", asIdentity);
  auto partlyDeleted = jf::optional<bool>(object, "partlyDeleted", jf::asBool);
  auto infoFile = jf::optional<WrittenTrashInfo>(object, "infoFile", asInfoFile);
  auto trashDirectory = jf::optional<TrashDirectoryIdentity>(object, "trashDirectory", asTrashDirectory);
  if (!(originalPath.ok && trashedPath.ok && size.ok && identity.ok && partlyDeleted.ok && infoFile.ok &&
        trashDirectory.ok)) {
    return std::nullopt;
  }
  // Positional, in the member order of CleanupLogEntry; a change there has to be repeated here.
  return CleanupLogEntry{std::move(*originalPath.value),
                         std::move(trashedPath.value),
                         *size.value,
                         identity.value,
                         partlyDeleted.value.value_or(false),
                         std::move(infoFile.value),
                         std::move(trashDirectory.value)};
}

std::optional<CleanupFailure> failureFromJson(const json& object) {
  if (!object.is_object()) return std::nullopt;
  auto path = jf::required<std::string>(object, "path", jf::asString);
  auto reason = jf::required<std::string>(object, "reason", jf::asString);
  // A failure without "kind" is valid, but a kind that is present must be one of the known names.
  auto kind = jf::optional<Kind>(object, "kind", asKind);
  if (!(path.ok && reason.ok && kind.ok)) return std::nullopt;
  return CleanupFailure{std::move(*path.value), std::move(*reason.value), kind.value};
}

std::optional<CleanupReport> reportFromJson(const json& object) {
  if (!object.is_object()) return std::nullopt;
  auto date = jf::required<std::chrono::system_clock::time_point>(object, "date", asDate);
  auto trashed = trashedField(object);
  auto deletedBytes = jf::required<std::int64_t>(object, "deletedBytes", jf::asInt64);
  auto failures = jf::required<std::vector<CleanupFailure>>(object, "failures", asFailures);
  auto trashEmptied = jf::required<bool>(object, "trashEmptied", jf::asBool);
  auto restoredCount = jf::optional<std::int64_t>(object, "restoredCount", jf::asInt64);
  auto id = jf::optional<std::int64_t>(object, "id", asReportId);
  // All flags are tested together before the first value is taken, so no partly filled report is
  // returned.
  if (!(date.ok && trashed.ok && deletedBytes.ok && failures.ok && trashEmptied.ok && restoredCount.ok && id.ok)) {
    return std::nullopt;
  }
  CleanupReport report;
  // A new CleanupReport carries the current time, so the stored date has to replace it.
  report.date = *date.value;
  report.trashed = std::move(*trashed.value);
  report.deletedBytes = *deletedBytes.value;
  report.failures = std::move(*failures.value);
  report.trashEmptied = *trashEmptied.value;
  report.restoredCount = restoredCount.value;
  report.id = id.value;
  return report;
}

std::string encodeReports(const std::vector<CleanupReport>& reports) {
  // Starts as an array, so that no reports give "[]", which decodeReports reads back as an empty
  // list.
  json array = json::array();
  for (const auto& report : reports) array.push_back(toJson(report));
  // Linux file names need not be UTF-8; such bytes are written as U+FFFD
  // rather than failing the whole history.
  return array.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::optional<std::vector<CleanupReport>> decodeReports(std::string_view text) {
  using Event = json::parse_event_t;
  // Each report is decoded as soon as it is read and its JSON let go, so a
  // long history never stands in memory twice over.
  std::vector<CleanupReport> reports;
  // The parser calls this for each event. Depth 0 is the outer array, depth 1 its elements, and
  // anything deeper belongs to a report still being built.
  const auto takeReports = [&reports](int depth, Event event, json& parsed) {
    const bool starts = event == Event::object_start || event == Event::array_start;
    if (depth == 0) {
      // Text whose top value is an object or a scalar is refused here, before its contents are
      // read.
      if (event != Event::array_start && event != Event::array_end) throw NotAHistory{};
      return true;
    }
    // Keeps the parts of a report until its object ends, since reportFromJson needs them complete.
    if (depth > 1 || event == Event::object_start) return true;
    // At this point only an array directly inside the outer one can be starting, and a report is
    // never an array.
    if (starts) throw NotAHistory{};
    // What is left at depth 1 is the end of a report, with `parsed` complete, or a bare scalar. In
    // "[1]" the scalar arrives here and fails because it is no object.
    std::optional<CleanupReport> report = reportFromJson(parsed);
    if (!report) throw NotAHistory{};
    reports.push_back(std::move(*report));
    // False makes the parser discard the report just decoded, so the outer array does not fill up.
    return false;
  };
  try {
    // With exceptions off, a syntax error yields a discarded value instead of a throw.
    // NotAHistory, thrown by the callback, still leaves parse and ends the reading at once.
    const json document = json::parse(text.begin(), text.end(), takeReports, /*allow_exceptions=*/false);
    // Reports decoded before a syntax error are dropped: a history cut off after its second report
    // gives no list at all, not one of two.
    if (document.is_discarded()) return std::nullopt;
    return reports;
  } catch (const NotAHistory&) {
    return std::nullopt;
  } catch (const std::bad_alloc&) {
    // Running out of memory counts as a history that does not decode, so the exception does not
    // reach the caller.
    return std::nullopt;
  }
}

}  // namespace tidemark
