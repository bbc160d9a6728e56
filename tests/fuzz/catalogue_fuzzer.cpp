// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding of the rule catalogue: a catalogue is either complete or empty,
// and what decodes re-encodes to an equal catalogue.
#include <cstdint>
#include <limits>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "fuzz_check.h"
#include "rules/category_rule.h"

namespace {

using nlohmann::json;

// The type is tested first because get<std::string>() throws on other types; a risk of 3 is thus
// invalid, not an exception.
bool isOneOf(const json& value, const std::set<std::string>& names) {
  return value.is_string() && names.count(value.get<std::string>()) == 1;
}

// An empty array passes, so a rule may have no paths at all.
bool isStringList(const json& value) {
  if (!value.is_array()) return false;
  for (const auto& element : value) {
    if (!element.is_string()) return false;
  }
  return true;
}

// An integer number of megabytes whose byte count fits in 64 bits.
bool isMinimumSize(const json& value) {
  constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / 1'000'000;
  // Unsigned values are compared as unsigned: one above the signed maximum would turn negative if
  // read as std::int64_t.
  if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(limit);
  if (value.is_number_integer()) {
    const auto megabytes = value.get<std::int64_t>();
    return megabytes >= -limit - 1 && megabytes <= limit;
  }
  return false;
}

// The written rule for one catalogue entry, independent of the decoder.
bool isValidRule(const json& rule) {
  if (!rule.is_object()) return false;
  // A key set to null counts as absent: that is fine for an optional key, but makes a rule without
  // its "id" invalid.
  auto has = [&](const char* key) { return rule.contains(key) && !rule.at(key).is_null(); };
  auto optionalOk = [&](const char* key, bool (*valid)(const json&)) { return !has(key) || valid(rule.at(key)); };
  // Each has() stands before its at(), which throws on a missing key. Keys not named here are
  // ignored and do not make a rule invalid.
  return has("id") && rule.at("id").is_string() && has("symbol") && rule.at("symbol").is_string() && has("risk") &&
         isOneOf(rule.at("risk"), {"safe", "review"}) && has("action") &&
         isOneOf(rule.at("action"), {"moveToTrash", "deletePermanently"}) && has("strategy") &&
         isOneOf(rule.at("strategy"), {"directoryChildren", "filesByExtension", "largeFiles", "iOSBackups",
                                       "orphanedAppData", "freedesktopTrash", "unclaimedAppData"}) &&
         has("paths") && isStringList(rule.at("paths")) && optionalOk("extensions", isStringList) &&
         optionalOk("minimumSizeMB", isMinimumSize) &&
         optionalOk("skipRunningApps", [](const json& v) { return v.is_boolean(); }) &&
         optionalOk("excludeNames", isStringList) && optionalOk("skipWhileRunning", isStringList) &&
         optionalOk("files", isStringList);
}

}  // namespace

// The input is read twice, by decodeCatalogue and by the JSON parser with isValidRule, and the two
// must agree; then the decoded rules go through an encode and decode round trip.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tidemark;
  const std::string_view text = fuzz::bytesOf(data, size);
  const std::vector<CategoryRule> rules = decodeCatalogue(text);

  // The last argument turns exceptions off: malformed text gives a discarded value, which is not
  // an array and so counts as invalid.
  const json document = json::parse(text.begin(), text.end(), nullptr, false);
  bool valid = document.is_array();
  if (valid) {
    // One bad entry spoils the whole document: with two good rules and one bad, the expected count
    // is 0, not 2. An empty array is valid and also gives 0.
    for (const auto& rule : document) valid = valid && isValidRule(rule);
  }
  // Complete or empty: never a part of the rules.
  FUZZ_CHECK(rules.size() == (valid ? document.size() : 0));

  if (valid) {
    for (std::size_t i = 0; i < rules.size(); ++i) {
      const json& source = document[i];
      FUZZ_CHECK(rules[i].id == source.at("id").get<std::string>());
      FUZZ_CHECK(rules[i].paths == source.at("paths").get<std::vector<std::string>>());
      // Absent or null must decode to no value, which is kept distinct from an explicit false.
      FUZZ_CHECK(rules[i].skipRunningApps.has_value() ==
                 (source.contains("skipRunningApps") && !source.at("skipRunningApps").is_null()));
      // The byte threshold never overflows for a decoded rule.
      const std::int64_t megabytes = rules[i].minimumSizeMB.value_or(500);
      FUZZ_CHECK(rules[i].minimumSizeBytes() == megabytes * 1'000'000);
    }
  }

  // This also runs for invalid input, where the encoding of an empty list must decode to an empty
  // list again.
  const std::string encoded = encodeCatalogue(rules);
  const std::vector<CategoryRule> again = decodeCatalogue(encoded);
  FUZZ_CHECK(again == rules);
  for (std::size_t i = 0; i < rules.size(); ++i) FUZZ_CHECK(hashValue(again[i]) == hashValue(rules[i]));
  // The second encoding is compared with the first, not with the input, whose spacing, unknown
  // keys and nulls need not survive decoding.
  FUZZ_CHECK(encodeCatalogue(again) == encoded);
  return 0;
}
