/*
 * Turns a JSON catalogue of cleanup rules into CategoryRule values and back, and hashes those
 * values. Loading goes from the file's text to a parsed array and then, object by object, through
 * ruleFromJson; a failure at any step leaves an empty list. Enumerations travel as names, found in
 * tables whose positions must match the enumerator values. Sizes stay in megabytes in the rule and
 * become bytes only on request.
 */
#include "rules/category_rule.h"

#include <array>
#include <fstream>
#include <iterator>
#include <limits>

#include <nlohmann/json.hpp>

#include "rules/hash_combine.h"
#include "rules/json_fields.h"

namespace tidemark {

namespace {
// Each name sits at the index equal to its enumerator's value, because fromName and toName convert
// by position. Reordering the enumeration without its table would silently swap names.
constexpr std::array<std::string_view, 2> kRiskNames = {"safe", "review"};
constexpr std::array<std::string_view, 2> kActionNames = {"moveToTrash", "deletePermanently"};
// A strategy added to the enumeration but not here would encode as an empty string, which decoding
// then rejects.
constexpr std::array<std::string_view, 7> kStrategyNames = {
    "directoryChildren", "filesByExtension", "largeFiles",      "iOSBackups",
    "orphanedAppData",   "freedesktopTrash", "unclaimedAppData"};
// Decimal megabytes: 500 gives 500,000,000 bytes, not 524,288,000.
constexpr std::int64_t kBytesPerMB = 1'000'000;
constexpr std::int64_t kDefaultMinimumSizeMB = 500;

template <typename Enum, std::size_t N>
std::optional<Enum> fromName(const std::array<std::string_view, N>& names, std::string_view text) {
  // The match is exact and case-sensitive, so "review" is found at index 1 and "Review" is not
  // found.
  for (std::size_t i = 0; i < N; ++i) {
    if (names[i] == text) return static_cast<Enum>(i);
  }
  return std::nullopt;
}

template <typename Enum, std::size_t N>
std::string_view toName(const std::array<std::string_view, N>& names, Enum value) {
  // The cast to an unsigned type makes a negative value huge, so one bounds check catches values
  // off either end and yields an empty name.
  const auto index = static_cast<std::size_t>(value);
  return index < N ? names[index] : std::string_view();
}

std::optional<std::int64_t> bytesOf(std::int64_t megabytes) {
  std::int64_t bytes = 0;
  // The builtin returns true when the product does not fit. 9,223,372,036,854 megabytes still fit
  // in 64 bits; one more does not.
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

// Feeds the same fields that equality compares, so equal rules hash alike; a new field belongs
// here too. List lengths go in before the elements, to mark where one list stops and the next
// begins.
std::size_t hashValue(const CategoryRule& rule) {
  std::size_t seed = 0;
  hashCombine(seed, rule.id);
  hashCombine(seed, rule.symbol);
  hashCombine(seed, toString(rule.risk));
  hashCombine(seed, toString(rule.action));
  hashCombine(seed, toString(rule.strategy));
  hashCombine(seed, rule.paths.size());
  for (const auto& path : rule.paths) hashCombine(seed, path);
  // The presence flag keeps an absent list apart from an empty one: absent feeds only false, empty
  // feeds true and then 0.
  hashCombine(seed, rule.extensions.has_value());
  if (rule.extensions) {
    hashCombine(seed, rule.extensions->size());
    for (const auto& extension : *rule.extensions) hashCombine(seed, extension);
  }
  // The overload for optionals adds the presence flag itself, so these two fields need no explicit
  // one.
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

// Adapts a name lookup to the converter form that the field readers take. A value that is not a
// string and a string that is no known name both come out absent, which fails the field.
template <typename Enum>
auto enumField(std::optional<Enum> (*fromString)(std::string_view)) {
  return [fromString](const json& value) -> std::optional<Enum> {
    const auto text = jf::asString(value);
    return text ? fromString(*text) : std::nullopt;
  };
}

// Refuses a size whose byte count would overflow, so that minimumSizeBytes never has to saturate
// for a decoded rule. The value returned is still in megabytes.
std::optional<std::int64_t> asMinimumSize(const json& value) {
  const auto megabytes = jf::asInt64(value);
  if (!megabytes || !bytesOf(*megabytes)) return std::nullopt;
  return megabytes;
}

// Reads every field before judging any, and dereferences the required ones only after all the ok
// flags have passed. Keys not named here are never looked up, so they do not make a rule invalid.
std::optional<CategoryRule> ruleFromJson(const json& object) {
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
  if (!(id.ok && symbol.ok && risk.ok && action.ok && strategy.ok && paths.ok && extensions.ok &&
        minimumSizeMB.ok && skipRunningApps.ok && excludeNames.ok && skipWhileRunning.ok && files.ok)) {
    return std::nullopt;
  }
  // The values go in by position and must follow the declaration order of CategoryRule. Several
  // neighbours have the same type, so a swapped pair, such as excludeNames and skipWhileRunning,
  // would still compile.
  return CategoryRule{std::move(*id.value),     std::move(*symbol.value),     *risk.value,
                      *action.value,            *strategy.value,              std::move(*paths.value),
                      std::move(extensions.value), minimumSizeMB.value,       skipRunningApps.value,
                      std::move(excludeNames.value),  std::move(skipWhileRunning.value),
                      std::move(files.value)};
}

// The ordered JSON type keeps keys in the order they are assigned here. An absent optional leaves
// its key out instead of writing null, while a present but empty list is written as [].
nlohmann::ordered_json ruleToJson(const CategoryRule& rule) {
  nlohmann::ordered_json object;
  object["id"] = rule.id;
  object["symbol"] = rule.symbol;
  object["risk"] = toString(rule.risk);
  object["action"] = toString(rule.action);
  object["strategy"] = toString(rule.strategy);
  object["paths"] = rule.paths;
  if (rule.extensions) object["extensions"] = *rule.extensions;
  if (rule.minimumSizeMB) object["minimumSizeMB"] = *rule.minimumSizeMB;
  if (rule.skipRunningApps) object["skipRunningApps"] = *rule.skipRunningApps;
  if (rule.excludeNames) object["excludeNames"] = *rule.excludeNames;
  if (rule.skipWhileRunning) object["skipWhileRunning"] = *rule.skipWhileRunning;
  if (rule.files) object["files"] = *rule.files;
  return object;
}
}  // namespace

std::vector<CategoryRule> decodeCatalogue(std::string_view text) {
  // With exceptions off, malformed text gives a discarded value. That is not an array, so the next
  // check handles it together with valid JSON of the wrong shape.
  const json document = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (!document.is_array()) return {};
  std::vector<CategoryRule> rules;
  rules.reserve(document.size());
  for (const auto& element : document) {
    auto rule = ruleFromJson(element);
    // The caller cannot tell this result from that of a valid empty array.
    if (!rule) return {};  // one bad rule spoils the whole catalogue
    rules.push_back(std::move(*rule));
  }
  return rules;
}

std::string encodeCatalogue(const std::vector<CategoryRule>& rules) {
  nlohmann::ordered_json array = nlohmann::ordered_json::array();
  for (const auto& rule : rules) array.push_back(ruleToJson(rule));
  // An indent of -1 gives compact text. The replace handler writes invalid UTF-8 as U+FFFD, where
  // the default handler would throw.
  return array.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::vector<CategoryRule> loadCatalogue(const std::filesystem::path& file) {
  std::error_code error;
  // The error_code overload reports a missing or unreadable path as false instead of throwing.
  // Folders and pipes are turned away before anything is opened.
  if (!std::filesystem::is_regular_file(file, error)) return {};
  try {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return {};
    return decodeCatalogue(text);
  } catch (const std::exception&) {
    // The stream reports some read errors by throwing; they read as no catalogue.
    return {};
  }
}

}  // namespace tidemark
