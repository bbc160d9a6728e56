// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/category_rule.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <set>
#include <string_view>
#include <unordered_set>

#include "platform/env/main_bundle.h"
#include "rules/catalogue_file.h"
#include "support/temp_home.h"

namespace tidemark {
namespace {

// A valid rule with every key.
std::string fullRuleJson() {
  // The counterpart of fullRule(): the decoding test compares the two, so a value changed here has
  // to change there as well.
  return R"({"id":"caches","symbol":"archivebox","risk":"safe","action":"moveToTrash",)"
         R"("strategy":"directoryChildren","paths":["~/Library/Caches"],"extensions":["log"],)"
         R"("minimumSizeMB":1,"skipRunningApps":true,"excludeNames":["com.apple.akd"],"files":["~/x.log"]})";
}

// A valid rule with only the required keys; `value` replaces the one of `key`,
// an empty `value` leaves the key out.
std::string minimalRule(const std::string& key = "", const std::string& value = "") {
  // The values are raw JSON text, so a string brings its own quotes. This lets a caller put in
  // null, a number or an array to get a wrong type.
  const std::pair<const char*, std::string> fields[] = {
      {"id", R"("logs")"},
      {"symbol", R"("doc.text")"},
      {"risk", R"("safe")"},
      {"action", R"("moveToTrash")"},
      {"strategy", R"("largeFiles")"},
      {"paths", R"(["~"])"},
  };
  std::string json = "{";
  for (const auto& [name, text] : fields) {
    // The default key is empty and equals no field name, so a call without arguments keeps all six
    // fields.
    if (name == key && value.empty()) continue;  // key left out
    // The comma depends on what has been written, not on the position in the list. If id is left
    // out, symbol comes first and the text still starts with {"symbol" and not with a comma.
    json += (json.size() > 1 ? "," : "") + std::string("\"") + name + "\":" + (name == key ? value : text);
  }
  return json + "}";
}

// The minimal rule with more keys (",\"key\":value") added.
std::string minimalRuleWith(const std::string& extra) {
  std::string json = minimalRule();
  // size() - 1 is the position of the closing brace, so the new keys land just before it. The text
  // has to bring its own leading comma.
  return json.insert(json.size() - 1, extra);
}

CategoryRule fullRule() {
  // The values are matched to the fields by position, so a field added or moved in CategoryRule
  // shifts this list.
  CategoryRule rule{"caches",
                    "archivebox",
                    RiskLevel::safe,
                    CleanupAction::moveToTrash,
                    ScanStrategy::directoryChildren,
                    {"~/Library/Caches"},
                    std::vector<std::string>{"log"},
                    1,
                    true,
                    std::vector<std::string>{"com.apple.akd"}};
  rule.files = std::vector<std::string>{"~/x.log"};
  return rule;
}

TEST(CatalogueDecoding, ReadsEveryField) {
  const auto rules = decodeCatalogue("[" + fullRuleJson() + "]");
  ASSERT_EQ(rules.size(), 1u);
  EXPECT_EQ(rules[0], fullRule());
}

TEST(CatalogueDecoding, OptionalKeysAbsentOrNullReadAsAbsent) {
  // Has no "files" key at all, while the other four optional keys are null.
  const std::string nulls = R"({"id":"logs","symbol":"doc.text","risk":"safe","action":"moveToTrash",)"
                            R"("strategy":"largeFiles","paths":["~"],"extensions":null,"minimumSizeMB":null,)"
                            R"("skipRunningApps":null,"excludeNames":null})";
  for (const auto& json : {minimalRule(), nulls}) {
    const auto rules = decodeCatalogue("[" + json + "]");
    ASSERT_EQ(rules.size(), 1u) << json;
    EXPECT_FALSE(rules[0].extensions);
    EXPECT_FALSE(rules[0].minimumSizeMB);
    EXPECT_FALSE(rules[0].skipRunningApps);
    EXPECT_FALSE(rules[0].excludeNames);
    // Without a minimum the size falls back to 500 MB, counted in millions of bytes and not in
    // powers of two.
    EXPECT_EQ(rules[0].minimumSizeBytes(), 500'000'000);
  }
}

TEST(CatalogueDecoding, AcceptsWhatIsValid) {
  // Unknown keys are ignored, and "ID" is unknown because keys match with case. The largest
  // minimum, 9223372036854, times 1,000,000 is 9223372036854000000, which still fits below the
  // int64 maximum of 9223372036854775807; its negative fits as well.
  const std::string cases[] = {
      "[]",
      "[" + minimalRule() + "]",
      "[" + minimalRule("paths", "[]") + "]",
      "[" + minimalRuleWith(R"(,"comment":"ignored","ID":5)") + "]",
      "[" + minimalRuleWith(R"(,"minimumSizeMB":9223372036854)") + "]",
      "[" + minimalRuleWith(R"(,"minimumSizeMB":-9223372036854)") + "]",
      " [" + minimalRule("paths", R"(["\/Library\/Caches"])") + "] ",
  };
  for (const auto& json : cases) {
    const auto rules = decodeCatalogue(json);
    EXPECT_EQ(rules.size(), json == "[]" ? 0u : 1u) << json;
  }
  // JSON allows a slash to be escaped, so the decoded path has to hold a plain slash without the
  // backslash.
  EXPECT_EQ(decodeCatalogue("[" + minimalRule("paths", R"(["\/Library"])") + "]")[0].paths[0], "/Library");
}

TEST(CatalogueDecoding, AnyInvalidRuleEmptiesTheWholeCatalogue) {
  // Each text stands in as the second element of an array. One megabyte above the accepted limit,
  // 9223372036855 gives 9223372036855000000 bytes, which no longer fits in an int64. The last two
  // are valid JSON but no objects.
  const std::string invalid[] = {
      minimalRule("id", ""),                       // required key missing
      minimalRule("paths", ""),                    // required array missing
      minimalRule("symbol", "null"),               // required key null
      minimalRule("risk", R"("Safe")"),            // enumerations match with case
      minimalRule("action", R"("trash")"),         // unknown action
      minimalRule("strategy", R"("everything")"),  // unknown strategy
      minimalRule("strategy", "2"),                // enumerations are strings
      minimalRule("id", "7"),                      // wrong type
      minimalRule("paths", R"("~/Library")"),      // string instead of array
      minimalRule("paths", R"(["~", 3])"),         // non-string element
      minimalRuleWith(R"(,"extensions":"log")"),
      minimalRuleWith(R"(,"minimumSizeMB":1.5)"),  // not an integer
      minimalRuleWith(R"(,"minimumSizeMB":"500")"),
      minimalRuleWith(R"(,"minimumSizeMB":9223372036855)"),  // bytes overflow 64 bits
      minimalRuleWith(R"(,"minimumSizeMB":-9223372036855)"),
      minimalRuleWith(R"(,"minimumSizeMB":9223372036854775808)"),  // not even an int64
      minimalRuleWith(R"(,"minimumSizeMB":18446744073709551615)"),
      minimalRuleWith(R"(,"skipRunningApps":1)"),
      minimalRuleWith(R"(,"skipRunningApps":"true")"),
      minimalRuleWith(R"(,"excludeNames":[null])"),
      minimalRuleWith(R"(,"files":"~/x.log")"),
      R"({"Id":"x","symbol":"s","risk":"safe","action":"moveToTrash","strategy":"largeFiles","paths":[]})",
      "[]",
      "42",
  };
  for (const auto& bad : invalid) {
    // A valid rule stands before the bad one, so an empty result proves that the good rule was
    // dropped as well.
    EXPECT_TRUE(decodeCatalogue("[" + minimalRule() + "," + bad + "]").empty()) << bad;
  }
  // Here the document itself is at fault: no text, broken JSON, a top level that is not an array,
  // or an array whose elements are not rules.
  for (const char* document : {"", "{}", R"({"rules":[]})", "[", "null", "[1]", "[{}]"}) {
    EXPECT_TRUE(decodeCatalogue(document).empty()) << document;
  }
}

TEST(CatalogueEncoding, RoundTripsAndWritesOnlyPresentOptionals) {
  // at(0) throws if decoding gave nothing, so a failure here shows up as an exception and not as a
  // read past the end.
  CategoryRule minimal = decodeCatalogue("[" + minimalRule() + "]").at(0);
  const std::vector<CategoryRule> rules = {fullRule(), minimal};
  const std::string text = encodeCatalogue(rules);
  EXPECT_EQ(decodeCatalogue(text), rules);
  // The first rule does have skipRunningApps, so the search starts at the id of the second one,
  // where the key has to be absent.
  EXPECT_EQ(text.find("skipRunningApps", text.find("\"logs\"")), std::string::npos) << text;
  minimal.skipRunningApps = false;
  // A present false is written out, since leaving it out would read back as absent, which is a
  // different value.
  EXPECT_NE(encodeCatalogue({minimal}).find(R"("skipRunningApps":false)"), std::string::npos);
}

TEST(CategoryRuleValue, EqualityAndHashingCoverEveryField) {
  const CategoryRule base = fullRule();
  // Each copy changes exactly one field. A new field in the rule needs another variant, a larger
  // count here and a larger set size below.
  std::vector<CategoryRule> variants(11, base);
  variants[0].id = "Caches";
  variants[1].symbol = "trash";
  variants[2].risk = RiskLevel::review;
  variants[3].action = CleanupAction::deletePermanently;
  variants[4].strategy = ScanStrategy::largeFiles;
  variants[5].paths.push_back("~/.cache");
  variants[6].extensions.reset();
  variants[7].minimumSizeMB = 2;
  variants[8].skipRunningApps.reset();
  // An empty list is a present value, so this variant tests a change of content. The variants that
  // call reset() test a change from present to absent.
  variants[9].excludeNames = std::vector<std::string>{};
  variants[10].files.reset();
  std::unordered_set<CategoryRule> set = {base};
  for (const auto& variant : variants) {
    EXPECT_NE(variant, base);
    // Different values may share a hash in general. For these fixed variants a collision would
    // suggest that the changed field is not part of the hash.
    EXPECT_NE(hashValue(variant), hashValue(base)) << variant.id;
    set.insert(variant);
  }
  // The base and its 11 variants make 12. Had one of them been equal to another, the set would
  // have kept only one of the two.
  EXPECT_EQ(set.size(), 12u);
  CategoryRule copy = base;
  EXPECT_EQ(copy, base);
  EXPECT_EQ(hashValue(copy), hashValue(base));
}

// An optional bool has three states. Equality and the hash both have to take in whether a value is
// present, not just the value or a default of false.
TEST(CategoryRuleValue, SkipRunningAppsAbsentIsNotFalse) {
  CategoryRule absent = fullRule();
  absent.skipRunningApps.reset();
  CategoryRule no = fullRule();
  no.skipRunningApps = false;
  EXPECT_NE(absent, no);
  EXPECT_NE(hashValue(absent), hashValue(no));
}

TEST(CategoryRuleValue, MinimumSizeInBytes) {
  CategoryRule rule = fullRule();
  rule.minimumSizeMB = 1;
  EXPECT_EQ(rule.minimumSizeBytes(), 1'000'000);
  rule.minimumSizeMB.reset();
  EXPECT_EQ(rule.minimumSizeBytes(), 500'000'000);
  // The result is held at the int64 maximum, where multiplying by 1,000,000 would overflow.
  // Decoding rejects such a number, so it has to be set directly here.
  rule.minimumSizeMB = std::numeric_limits<std::int64_t>::max();  // only possible in memory
  EXPECT_EQ(rule.minimumSizeBytes(), std::numeric_limits<std::int64_t>::max());
}

TEST(EnumerationNames, RoundTripExactly) {
  for (auto value : {ScanStrategy::directoryChildren, ScanStrategy::filesByExtension, ScanStrategy::largeFiles,
                     ScanStrategy::iOSBackups, ScanStrategy::orphanedAppData}) {
    // Converting to text and back has to return the same value, so a strategy whose spelling
    // differs between the two directions fails here.
    EXPECT_EQ(scanStrategyFromString(toString(value)), value);
  }
  EXPECT_EQ(toString(RiskLevel::review), "review");
  EXPECT_EQ(toString(CleanupAction::deletePermanently), "deletePermanently");
  EXPECT_FALSE(riskLevelFromString("SAFE"));
  // Differs from iOSBackups only in the case of two letters. The lookup is exact, so this gives no
  // value.
  EXPECT_FALSE(scanStrategyFromString("iosBackups"));
}

TEST(CatalogueFile, MissingOrBrokenFilesReadAsEmpty) {
  test::TempDir dir;
  EXPECT_TRUE(loadCatalogue(dir / "missing.json").empty());
  // The path is a folder, which loads as no rules, just as a missing file does.
  EXPECT_TRUE(loadCatalogue(dir.path()).empty());
  // The closing bracket is left out, so a whole and valid rule stands in a document that is not
  // valid JSON.
  test::writeText(dir / "broken.json", "[" + minimalRule());
  EXPECT_TRUE(loadCatalogue(dir / "broken.json").empty());
  test::writeText(dir / "rules.json", "[" + minimalRule() + "]");
  EXPECT_EQ(loadCatalogue(dir / "rules.json").size(), 1u);
}

// The reason goes to the user as it is: it names the file's problem, the
// place where the text stops being JSON, or the first rule and key at fault.
TEST(CatalogueFile, SaysWhyItGivesNoRules) {
  namespace fs = std::filesystem;
  test::TempDir dir;
  fs::create_directories(dir / "folder");
  // Opening a FIFO for reading normally blocks until a writer appears. The reader therefore has to
  // notice the file type without waiting, or this test would hang.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  using Kind = CatalogueProblem::Kind;
  // Lines, columns and rules count from 1. In broken.json the third line is two spaces, a brace,
  // "id" and a space, so the unexpected 1 is at column 9. A rule without an id is named by its
  // number alone, and a control character in an id is shown escaped, so it does not reach the user
  // raw.
  const struct {
    const char* name;
    std::optional<std::string> text;  // absent: made above, or missing
    Kind kind;
    std::string reason;
  } cases[] = {
      {"missing.json", std::nullopt, Kind::unreadable, "No such file or directory"},
      {"folder", std::nullopt, Kind::unreadable, "it is a folder"},
      {"fifo", std::nullopt, Kind::unreadable, "it is not a regular file"},
      {"empty.json", " \n", Kind::invalid, "it is empty"},
      {"broken.json", "[\n  " + minimalRule() + ",\n  {\"id\" 1}]", Kind::invalid, "it is not JSON (line 3, column 9)"},
      {"object.json", R"({"rules":[]})", Kind::invalid, "it is not a JSON array of rules"},
      {"number.json", "[" + minimalRule() + ",7]", Kind::invalid, "rule 2 is not a JSON object"},
      {"strategy.json", "[" + minimalRule() + "," + minimalRule("strategy", R"("everything")") + "]", Kind::invalid,
       R"(rule 2 ("logs"): "strategy" is missing or not valid)"},
      {"id.json", "[" + minimalRule("id", "") + "]", Kind::invalid, R"(rule 1: "id" is missing or not valid)"},
      {"escape.json", "[" + minimalRule() + R"(,{"id":"a\u001b[2J"}])", Kind::invalid,
       R"(rule 2 ("a\u001b[2J"): "symbol" is missing or not valid)"},
  };
  for (const auto& each : cases) {
    // Only cases with text are written. The folder and the FIFO exist already, and missing.json
    // has to stay missing.
    if (each.text) test::writeText(dir / each.name, *each.text);
    const DecodedCatalogue read = readCatalogue(dir / each.name);
    EXPECT_TRUE(read.rules.empty()) << each.name;
    EXPECT_EQ(read.problem, (CatalogueProblem{each.kind, each.reason}))
        << each.name << ": " << (read.problem ? read.problem->reason : "no problem");
  }
  // An empty array is a valid catalogue, so it gives no rules and no problem. This is what sets it
  // apart from the cases above, whose rules are empty too.
  test::writeText(dir / "none.json", "[]");
  // A link to a regular file is followed and reads like the file itself.
  test::makeLink(dir / "link.json", dir / "none.json");
  for (const char* name : {"none.json", "link.json"}) {
    const DecodedCatalogue read = readCatalogue(dir / name);
    EXPECT_TRUE(read.rules.empty());
    // The streamed message is evaluated only when the check fails, so problem is dereferenced only
    // when it holds a value.
    EXPECT_FALSE(read.problem) << name << ": " << read.problem->reason;
  }
}

TEST(ShippedCatalogue, DecodesWithEveryStrategy) {
  const auto rules = loadCatalogue(resourcePath("rules.json"));
  // A single invalid rule empties the catalogue, so this is the check that the shipped file
  // decodes. It also keeps the loop below from passing with nothing to look at.
  ASSERT_FALSE(rules.empty());
  std::set<ScanStrategy> strategies;
  std::set<std::string> ids;
  for (const auto& rule : rules) {
    strategies.insert(rule.strategy);
    // insert() returns false in second when the id is already in the set, which is how a duplicate
    // shows.
    EXPECT_TRUE(ids.insert(rule.id).second) << "duplicate id " << rule.id;
  }
  // The set keeps each strategy once, so its size is the number of different ones in use. A new
  // strategy would need a rule in the shipped file and a higher number here.
  EXPECT_EQ(strategies.size(), 5u);
}

// Only what a user may remove: no leftovers finder yet, no phone backups.
TEST(ShippedCatalogue, LinuxCatalogueDecodesWithUniqueIds) {
  const auto rules = loadCatalogue(resourcePath("rules-linux.json"));
  ASSERT_FALSE(rules.empty());
  std::set<std::string> ids;
  for (const auto& rule : rules) {
    EXPECT_TRUE(ids.insert(rule.id).second) << "duplicate id " << rule.id;
    EXPECT_NE(rule.strategy, ScanStrategy::orphanedAppData) << rule.id;
    EXPECT_NE(rule.strategy, ScanStrategy::iOSBackups) << rule.id;
    // Library is the folder where macOS keeps app data in the home, so a path with it in this
    // catalogue would be one carried over from the other system.
    for (const auto& path : rule.paths) EXPECT_EQ(path.find("Library"), std::string::npos) << rule.id;
  }
  EXPECT_TRUE(ids.contains("trash"));
}

// lupdate adds a new category's keys with empty texts, which would show the
// keys themselves: each needs its English text.
TEST(ShippedCatalogue, EveryCategoryHasEnglishTexts) {
  // The macro is joined to the file name while compiling, so it has to be defined as a string
  // literal.
  const std::string translations = test::readText(TIDEMARK_TRANSLATIONS_DIR "/tidemark_en.ts");
  ASSERT_FALSE(translations.empty());
  for (const char* file : {"rules.json", "rules-linux.json"}) {
    for (const auto& rule : loadCatalogue(resourcePath(file))) {
      for (const char* kind : {"title", "what", "effect"}) {
        // A rule with the id trash needs category.trash.title, category.trash.what and
        // category.trash.effect. A new rule in either catalogue therefore needs three texts before
        // this test passes.
        const std::string key = "<source>category." + rule.id + "." + kind + "</source>";
        const auto at = translations.find(key);
        ASSERT_NE(at, std::string::npos) << file << ": " << key;
        // Searches from the key on, so it finds the translation that belongs to this source text.
        // The tag is searched without its closing bracket, so one with attributes is found as well
        // and can be judged below.
        const std::string_view english = std::string_view(translations).substr(translations.find("<translation", at));
        // Two forms count as no text: a tag with attributes, such as type="unfinished", fails the
        // first test, and an empty translation closed at once fails the second.
        EXPECT_TRUE(english.starts_with("<translation>") && !english.starts_with("<translation></"))
            << file << ": " << key << " has no English text";
      }
    }
  }
}

}  // namespace
}  // namespace tidemark
