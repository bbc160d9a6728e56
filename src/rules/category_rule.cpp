// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/category_rule.h"

#include <algorithm>
#include <array>
#include <limits>

#include <nlohmann/json.hpp>

#include "rules/catalogue_file.h"
#include "rules/hash_combine.h"
#include "rules/json_fields.h"

namespace tidemark {

namespace {
// Converts cleanup rules between CategoryRule values and the JSON text of a catalogue, and hashes
// them. Decoding runs from decodeCatalogueText through ruleFromJson for each array element and
// ends either with all the rules or with none and a CatalogueProblem; encoding goes back through
// ruleToJson under the same keys. The name tables serve the enum conversions in both directions
// and are indexed by enumerator value, so their order must match the enums in the header.
constexpr std::array<std::string_view, 2> kRiskNames = {"safe", "review"};
constexpr std::array<std::string_view, 2> kActionNames = {"moveToTrash", "deletePermanently"};
constexpr std::array<std::string_view, 8> kStrategyNames = {"directoryChildren", "filesByExtension", "largeFiles",
                                                            "iOSBackups",        "orphanedAppData",  "freedesktopTrash",
                                                            "unclaimedAppData",  "flatpakAppCaches"};
// Megabytes are decimal here: the default of 500 stands for 500,000,000 bytes.
constexpr std::int64_t kBytesPerMB = 1'000'000;
constexpr std::int64_t kDefaultMinimumSizeMB = 500;

// The index of the exact, case-sensitive match becomes the enumerator, so "review" at index 1
// gives RiskLevel::review. This needs enums that count up from 0 without gaps.
template <typename Enum, std::size_t N>
std::optional<Enum> fromName(const std::array<std::string_view, N>& names, std::string_view text) {
  for (std::size_t i = 0; i < N; ++i) {
    if (names[i] == text) return static_cast<Enum>(i);
  }
  return std::nullopt;
}

template <typename Enum, std::size_t N>
std::string_view toName(const std::array<std::string_view, N>& names, Enum value) {
  // A negative value turns into a huge index, so the one comparison below covers both ends of the
  // range. A value outside the table gives an empty view.
  const auto index = static_cast<std::size_t>(value);
  return index < N ? names[index] : std::string_view();
}

// Absent when the product does not fit 64 bits: 9,223,372,036,854 MB still fits, one more does
// not. Negative amounts are converted like others, -1 to -1,000,000.
std::optional<std::int64_t> bytesOf(std::int64_t megabytes) {
  std::int64_t bytes = 0;
  if (__builtin_mul_overflow(megabytes, kBytesPerMB, &bytes)) return std::nullopt;
  return bytes;
}
}  // namespace

std::string_view toString(RiskLevel value) { return toName(kRiskNames, value); }
std::string_view toString(CleanupAction value) { return toName(kActionNames, value); }
std::string_view toString(ScanStrategy value) { return toName(kStrategyNames, value); }

std::optional<RiskLevel> riskLevelFromString(std::string_view text) { return fromName<RiskLevel>(kRiskNames, text); }
std::optional<CleanupAction> cleanupActionFromString(std::string_view text) {
  return fromName<CleanupAction>(kActionNames, text);
}
std::optional<ScanStrategy> scanStrategyFromString(std::string_view text) {
  return fromName<ScanStrategy>(kStrategyNames, text);
}

std::int64_t CategoryRule::minimumSizeBytes() const {
  const std::int64_t megabytes = minimumSizeMB.value_or(kDefaultMinimumSizeMB);
  // Decoded rules always fit; a rule built in memory saturates instead of overflowing.
  if (const auto bytes = bytesOf(megabytes)) return *bytes;
  // The factor is positive, so the sign of the megabytes tells which end was passed.
  return megabytes < 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
}

// Covers the same members that the defaulted operator== compares, so equal rules get equal hashes.
std::size_t hashValue(const CategoryRule& rule) {
  std::size_t seed = 0;
  hashCombine(seed, rule.id);
  hashCombine(seed, rule.symbol);
  hashCombine(seed, toString(rule.risk));
  hashCombine(seed, toString(rule.action));
  hashCombine(seed, toString(rule.strategy));
  // The length goes in before the elements, so that moving a string from the end of one list to
  // the start of the next changes what is hashed.
  hashCombine(seed, rule.paths.size());
  for (const auto& path : rule.paths) hashCombine(seed, path);
  // An absent list and an empty one are different to operator==; the presence flag keeps their
  // hash input different too.
  hashCombine(seed, rule.extensions.has_value());
  if (rule.extensions) {
    hashCombine(seed, rule.extensions->size());
    for (const auto& extension : *rule.extensions) hashCombine(seed, extension);
  }
  hashCombine(seed, rule.minimumSizeMB);
  hashCombine(seed, rule.skipRunningApps);
  hashCombine(seed, rule.excludeNames.has_value());
  if (rule.excludeNames) {
    hashCombine(seed, rule.excludeNames->size());
    for (const auto& name : *rule.excludeNames) hashCombine(seed, name);
  }
  hashCombine(seed, rule.skipWhileRunning.has_value());
  if (rule.skipWhileRunning) {
    hashCombine(seed, rule.skipWhileRunning->size());
    for (const auto& name : *rule.skipWhileRunning) hashCombine(seed, name);
  }
  hashCombine(seed, rule.files.has_value());
  if (rule.files) {
    hashCombine(seed, rule.files->size());
    for (const auto& file : *rule.files) hashCombine(seed, file);
  }
  return seed;
}

namespace {
namespace jf = json_fields;
using nlohmann::json;

// Adapts a string-to-enum function to the converter shape that jf::required takes. The function
// pointer is captured by value, so the returned lambda does not depend on this call's parameter.
// An unknown name comes out absent, like a value that is no string.
template <typename Enum>
auto enumField(std::optional<Enum> (*fromString)(std::string_view)) {
  return [fromString](const json& value) -> std::optional<Enum> {
    const auto text = jf::asString(value);
    return text ? fromString(*text) : std::nullopt;
  };
}

// The result stays in megabytes; bytesOf is called only to refuse amounts whose byte count would
// overflow. A "minimumSizeMB" of 9223372036855 thus makes its rule invalid instead of reaching
// minimumSizeBytes.
std::optional<std::int64_t> asMinimumSize(const json& value) {
  const auto megabytes = jf::asInt64(value);
  if (!megabytes || !bytesOf(*megabytes)) return std::nullopt;
  return megabytes;
}

// The rule, or absent with the first key that is missing or invalid in
// `badKey` (left alone when `object` is no JSON object).
std::optional<CategoryRule> ruleFromJson(const json& object, const char** badKey = nullptr) {
  // ruleProblem tests for an object before it uses the key, so an untouched null `badKey` is never
  // put into a message.
  if (!object.is_object()) return std::nullopt;
  auto id = jf::required<std::string>(object, "id", jf::asString);
  auto symbol = jf::required<std::string>(object, "symbol", jf::asString);
  auto risk = jf::required<RiskLevel>(object, "risk", enumField(riskLevelFromString));
  auto action = jf::required<CleanupAction>(object, "action", enumField(cleanupActionFromString));
  auto strategy = jf::required<ScanStrategy>(object, "strategy", enumField(scanStrategyFromString));
  auto paths = jf::required<std::vector<std::string>>(object, "paths", jf::asStrings);
  auto extensions = jf::optional<std::vector<std::string>>(object, "extensions", jf::asStrings);
  auto minimumSizeMB = jf::optional<std::int64_t>(object, "minimumSizeMB", asMinimumSize);
  auto skipRunningApps = jf::optional<bool>(object, "skipRunningApps", jf::asBool);
  auto excludeNames = jf::optional<std::vector<std::string>>(object, "excludeNames", jf::asStrings);
  auto skipWhileRunning = jf::optional<std::vector<std::string>>(object, "skipWhileRunning", jf::asStrings);
  auto files = jf::optional<std::vector<std::string>>(object, "files", jf::asStrings);
  // The order of this table decides which key is reported when several are bad: with both "risk"
  // and "files" invalid, "risk" is named. A key read above but not listed here would go unchecked.
  // The names are literals, so `badKey` stays valid after the return.
  const std::pair<bool, const char*> checked[] = {
      {id.ok, "id"},
      {symbol.ok, "symbol"},
      {risk.ok, "risk"},
      {action.ok, "action"},
      {strategy.ok, "strategy"},
      {paths.ok, "paths"},
      {extensions.ok, "extensions"},
      {minimumSizeMB.ok, "minimumSizeMB"},
      {skipRunningApps.ok, "skipRunningApps"},
      {excludeNames.ok, "excludeNames"},
      {skipWhileRunning.ok, "skipWhileRunning"},
      {files.ok, "files"},
  };
  for (const auto& [ok, key] : checked) {
    if (ok) continue;
    if (badKey != nullptr) *badKey = key;
    return std::nullopt;
  }
  // The values are positional and must follow the member order of CategoryRule. Several neighbours
  // share a type, so a swap of "excludeNames" and "skipWhileRunning" would still compile. The
  // required values may be dereferenced because the loop has seen each ok flag.
  return CategoryRule{std::move(*id.value),
                      std::move(*symbol.value),
                      *risk.value,
                      *action.value,
                      *strategy.value,
                      std::move(*paths.value),
                      std::move(extensions.value),
                      minimumSizeMB.value,
                      skipRunningApps.value,
                      std::move(excludeNames.value),
                      std::move(skipWhileRunning.value),
                      std::move(files.value)};
}

nlohmann::ordered_json ruleToJson(const CategoryRule& rule) {
  // An ordered_json keeps keys in the order of insertion, where plain json would sort them by
  // name.
  nlohmann::ordered_json object;
  object["id"] = rule.id;
  object["symbol"] = rule.symbol;
  object["risk"] = toString(rule.risk);
  object["action"] = toString(rule.action);
  object["strategy"] = toString(rule.strategy);
  object["paths"] = rule.paths;
  // Absent members are left out rather than written as null; a list that is present but empty is
  // still written, as [].
  if (rule.extensions) object["extensions"] = *rule.extensions;
  if (rule.minimumSizeMB) object["minimumSizeMB"] = *rule.minimumSizeMB;
  if (rule.skipRunningApps) object["skipRunningApps"] = *rule.skipRunningApps;
  if (rule.excludeNames) object["excludeNames"] = *rule.excludeNames;
  if (rule.skipWhileRunning) object["skipWhileRunning"] = *rule.skipWhileRunning;
  if (rule.files) object["files"] = *rule.files;
  return object;
}

// "line 2, column 7" of the byte at `position` (counted from 1).
std::string textPlace(std::string_view text, std::size_t position) {
  const std::string_view before = text.substr(0, position == 0 ? 0 : position - 1);
  const std::size_t lineStart = before.rfind('\n');
  const auto line = std::count(before.begin(), before.end(), '\n') + 1;
  // Columns count bytes, not characters, from the byte after the last line break.
  const std::size_t column = before.size() - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// "rule 3 (\"chromiumCache\"): \"strategy\" is missing or not valid"; the id
// is written as JSON, so no byte of it reaches a terminal unescaped.
std::string ruleProblem(const json& element, std::size_t number, const char* badKey) {
  std::string rule = "rule " + std::to_string(number);
  // Must come before `badKey` is used, which is null for such an element.
  if (!element.is_object()) return rule + " is not a JSON object";
  const json& id = jf::member(element, "id");
  // The id is shown only if it is a string, as it may itself be the bad key. The replace handler
  // keeps dump from throwing on bytes that are not UTF-8.
  if (id.is_string()) rule += " (" + id.dump(-1, ' ', false, json::error_handler_t::replace) + ")";
  return rule + ": \"" + badKey + "\" is missing or not valid";
}
}  // namespace

// Drops the reason, so an empty result can mean a valid empty array as well as a failure.
std::vector<CategoryRule> decodeCatalogue(std::string_view text) { return decodeCatalogueText(text).rules; }

DecodedCatalogue decodeCatalogueText(std::string_view text) {
  // Pairs each problem with an empty rule list, so rules decoded before a failure are not handed
  // out.
  const auto invalid = [](std::string reason) {
    return DecodedCatalogue{{}, CatalogueProblem{CatalogueProblem::Kind::invalid, std::move(reason)}};
  };
  // Blank text is caught before parsing so that it gets its own reason instead of a parse
  // position.
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return invalid("it is empty");
  json document;
  try {
    document = json::parse(text.begin(), text.end());
  } catch (const json::parse_error& error) {
    // The more specific parse_error has to be caught before its base class json::exception, or the
    // position would be lost.
    return invalid("it is not JSON (" + textPlace(text, error.byte) + ")");
  } catch (const json::exception&) {
    return invalid("it is not JSON");
  }
  if (!document.is_array()) return invalid("it is not a JSON array of rules");
  DecodedCatalogue decoded;
  decoded.rules.reserve(document.size());
  for (const auto& element : document) {
    const char* badKey = nullptr;
    auto rule = ruleFromJson(element, &badKey);
    // One bad rule spoils the whole catalogue.
    if (!rule) return invalid(ruleProblem(element, decoded.rules.size() + 1, badKey));
    // Each accepted rule is added before the next is read, so the size plus 1 is the number of the
    // element in hand: after two good rules, a failure names rule 3.
    decoded.rules.push_back(std::move(*rule));
  }
  return decoded;
}

std::string encodeCatalogue(const std::vector<CategoryRule>& rules) {
  // Starts as an array so that no rules give "[]"; a default-constructed value would be written as
  // "null", which decodeCatalogueText refuses.
  nlohmann::ordered_json array = nlohmann::ordered_json::array();
  for (const auto& rule : rules) array.push_back(ruleToJson(rule));
  // Bytes that are not UTF-8 become U+FFFD instead of making dump throw, so such a string does not
  // come back unchanged.
  return array.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::vector<CategoryRule> loadCatalogue(const std::filesystem::path& file) { return readCatalogue(file).rules; }

}  // namespace tidemark
