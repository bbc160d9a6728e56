// SPDX-License-Identifier: GPL-3.0-or-later
// The history's decoder (what loadHistory reads a file with) and its
// encoders, of the older form and of the compact one of items files: a
// decoded history re-encodes and decodes to an equal value, and whatever
// the program holds in memory, even file names that are not UTF-8, is written
// as a history that reads back, with every path exactly as it was.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "fuzz_check.h"
#include "rules/cleanup_report.h"
#include "rules/compact_log_entry.h"

namespace {

using namespace tidemark;
using nlohmann::json;

// The date is stored as a number of seconds; a millisecond is what may differ.
bool sameReport(const CleanupReport& a, const CleanupReport& b) {
  const auto drift = a.date > b.date ? a.date - b.date : b.date - a.date;
  return drift <= std::chrono::milliseconds(1) && a.trashed == b.trashed && a.deletedBytes == b.deletedBytes &&
         a.failures == b.failures && a.trashEmptied == b.trashEmptied && a.restoredCount == b.restoredCount &&
         a.id == b.id;
}

bool sameHistory(const std::vector<CleanupReport>& a, const std::vector<CleanupReport>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!sameReport(a[i], b[i])) return false;
  }
  return true;
}

bool isInt64(const json& value) {
  if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= std::uint64_t{INT64_MAX};
  return value.is_number_integer();
}
bool isString(const json& value) { return value.is_string(); }
bool isKind(const json& value) {
  static const std::set<std::string> kinds{"protected", "notPermitted", "cancelled", "automationDenied", "other"};
  return value.is_string() && kinds.count(value.get<std::string>()) == 1;
}

bool has(const json& object, const char* key) { return object.contains(key) && !object.at(key).is_null(); }
bool required(const json& object, const char* key, bool (*valid)(const json&)) {
  return has(object, key) && valid(object.at(key));
}
bool optional(const json& object, const char* key, bool (*valid)(const json&)) {
  return !has(object, key) || valid(object.at(key));
}

bool isUInt64(const json& value) { return value.is_number_unsigned(); }
bool isBool(const json& value) { return value.is_boolean(); }
bool isPositiveInt64(const json& value) { return isInt64(value) && value.get<std::int64_t>() > 0; }
bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// Percent-encoded bytes: every "%" starts two hex digits.
bool isPathBytes(const json& value) {
  if (!value.is_string()) return false;
  const std::string& text = value.get_ref<const std::string&>();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    if (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2])) return false;
    i += 2;
  }
  return true;
}
bool isIdentity(const json& identity) {
  return identity.is_object() && required(identity, "device", isUInt64) && required(identity, "inode", isUInt64) &&
         required(identity, "changeTime", isInt64);
}

bool isEntry(const json& entry) {
  return entry.is_object() && required(entry, "originalPath", isString) && optional(entry, "trashedPath", isString) &&
         required(entry, "size", isInt64) && optional(entry, "trashedIdentity", isIdentity) &&
         optional(entry, "originalPathBytes", isPathBytes) && optional(entry, "trashedPathBytes", isPathBytes) &&
         optional(entry, "partlyDeleted", isBool);
}
bool isFailure(const json& failure) {
  return failure.is_object() && required(failure, "path", isString) && required(failure, "reason", isString) &&
         optional(failure, "kind", isKind);
}
template <bool (*Valid)(const json&)>
bool isListOf(const json& value) {
  if (!value.is_array()) return false;
  for (const auto& element : value) {
    if (!Valid(element)) return false;
  }
  return true;
}
// Dates beyond about 250 years from 2001 are refused on purpose: the clock
// cannot hold them.
bool isDate(const json& value) {
  return value.is_number() && std::isfinite(value.get<double>()) && std::fabs(value.get<double>()) <= 8e9;
}
bool isReport(const json& report) {
  return report.is_object() && required(report, "date", isDate) && required(report, "trashed", isListOf<isEntry>) &&
         required(report, "deletedBytes", isInt64) && required(report, "failures", isListOf<isFailure>) &&
         required(report, "trashEmptied", isBool) && optional(report, "restoredCount", isInt64) &&
         optional(report, "id", isPositiveInt64);
}

bool isCompact(const json& document) {
  if (!document.is_array()) return false;
  for (const auto& report : document) {
    if (has(report, "format")) return true;
  }
  return false;
}

// Strict decoding: all or nothing, by the written rules (of the older form;
// the compact one is held to its own encoder).
void checkDecoding(std::string_view text) {
  const auto history = decodeReports(text);
  const json document = json::parse(text.begin(), text.end(), nullptr, false);
  if (!isCompact(document)) FUZZ_CHECK(history.has_value() == isListOf<isReport>(document));
  if (!history) return;
  FUZZ_CHECK(history->size() == document.size());
  const auto compact = decodeReports(encodeCompactReports(*history));
  FUZZ_CHECK(compact.has_value());
  FUZZ_CHECK(sameHistory(*history, *compact));

  const std::string encoded = encodeReports(*history);
  const auto again = decodeReports(encoded);
  FUZZ_CHECK(again.has_value());
  FUZZ_CHECK(sameHistory(*history, *again));
  // A second round changes nothing at all, so rewriting the file on every
  // append does not wear the stored values down.
  FUZZ_CHECK(encodeReports(*again) == encoded);
}

// A report made of arbitrary bytes, as the cleaner may produce from file names.
void checkEncoding(std::string_view input) {
  const auto pieces = fuzz::piecesOf(input, 6);
  CleanupReport report;
  report.date = std::chrono::system_clock::time_point(std::chrono::microseconds(
      static_cast<std::int64_t>(std::hash<std::string_view>{}(input) % 4'000'000'000'000'000LL)));
  const std::uint64_t seed = std::hash<std::string_view>{}(input);
  const ItemIdentity identity{seed, ~seed, static_cast<std::int64_t>(seed)};
  report.trashed.push_back({pieces[0], pieces[1], static_cast<std::int64_t>(input.size()), identity, true});
  report.trashed.push_back({pieces[2], std::nullopt, -1});
  report.failures.push_back({pieces[3], pieces[4], CleanupFailure::Kind::protected_});
  report.failures.push_back({pieces[5], "", std::nullopt});
  report.deletedBytes = INT64_MAX;
  report.restoredCount = INT64_MIN;
  report.id = static_cast<std::int64_t>(seed >> 2) + 1;

  const auto decoded = decodeReports(encodeReports({report}));
  FUZZ_CHECK(decoded.has_value() && decoded->size() == 1);
  const CleanupReport& back = decoded->front();
  FUZZ_CHECK(back.trashed.size() == 2 && back.failures.size() == 2);
  FUZZ_CHECK(back.deletedBytes == INT64_MAX && back.restoredCount == INT64_MIN && back.id == report.id);
  // Paths come back exactly, whatever their bytes.
  FUZZ_CHECK(back.trashed == report.trashed);
  // Other text that is already UTF-8 is kept exactly; the rest comes back as
  // UTF-8, never as a failed history.
  if (fuzz::isWellFormedUtf8(pieces[4])) FUZZ_CHECK(back.failures[0].reason == pieces[4]);
  FUZZ_CHECK(fuzz::isWellFormedUtf8(back.failures[0].reason) && fuzz::isWellFormedUtf8(back.failures[1].path));
  FUZZ_CHECK(back.failures[1].kind == std::nullopt);

  // Every fact of an entry, in the compact form, whatever the others share.
  CleanupLogEntry full{pieces[2] + "/" + pieces[0], pieces[5] + "/" + pieces[1], static_cast<std::int64_t>(seed),
                       ItemIdentity{seed >> 1, seed, static_cast<std::int64_t>(~seed)}};
  full.infoFile = WrittenTrashInfo{~seed, static_cast<std::int64_t>(seed * 3), pieces[3], pieces[4]};
  full.trashDirectory = TrashDirectoryIdentity{std::to_string(seed), seed, static_cast<std::int64_t>(seed >> 3)};
  report.trashed.insert(report.trashed.begin() + static_cast<std::ptrdiff_t>(seed % 3), full);
  CleanupLogEntry other = full;
  other.originalPath = pieces[1];
  other.trashedPath = pieces[5] + "/" + pieces[0];
  other.trashedIdentity->changeTime = static_cast<std::int64_t>(seed * 7);
  other.trashedIdentity->device = seed % 5;
  other.infoFile->path = other.originalPath;
  other.infoFile->deletionDate = "2026-12-23T" + pieces[0].substr(0, 2) + ":26:40";
  other.trashDirectory.reset();
  report.trashed.push_back(other);
  const auto compact = decodeReports(encodeCompactReports({report}));
  FUZZ_CHECK(compact.has_value() && compact->size() == 1);
  FUZZ_CHECK(compact->front().trashed == report.trashed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = tidemark::fuzz::bytesOf(data, size);
  checkDecoding(text);
  checkEncoding(text);
  return 0;
}
