// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/safety_rules.h"

#include <gtest/gtest.h>

#include "support/temp_home.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Asks the path rules without handing them a rule set, first for standard items, then for
// leftovers, app bundles and the dispatch by CleanupScope. Many of the judged paths don't exist on
// disk, so their verdict comes from the text of the path; the tests on links and bundle
// identifiers build what they need in a temporary home. What is asked matters as much as where:
// one preference file is refused as a standard item and accepted as a leftover. The last tests
// cover the helpers for display and for checking names.
struct PathCase {
  const char* relative;  // below the home; absolute when it starts with "/"
  bool allowed;
};

// Within this file the fixture's name hides the rule type that is also called SafetyRules, so a
// test here can't name that type without qualifying it.
class SafetyRules : public ::testing::Test {
 protected:
  // An empty string has the terminating zero as its first character, so it counts as relative and
  // yields the home itself.
  fs::path at(const char* relative) const { return relative[0] == '/' ? fs::path(relative) : home.path() / relative; }
  TempDir home;
};

TEST_F(SafetyRules, StandardItems) {
  // Paths are standardized before they are judged: Downloads/../Library/Keychains/x becomes
  // Library/Keychains/x and is refused, Downloads/./a/../b becomes Downloads/b and may go.
  // Library/Mailboxes/x is accepted beside the refused Library/Mail, so names are compared whole.
  const PathCase cases[] = {
      {"Documents", false},
      {"Library/Caches/x", true},
      {"", false},
      {"/tmp/x", false},
      {"Library/Mail/V10", false},
      {"Library/Mail", false},
      {"Library/Mailboxes/x", true},
      {"Downloads/../Library/Keychains/x", false},
      {"Downloads/./a/../b", true},
      {"Library/Preferences/com.example.app.plist", false},
      {"Pictures/Photos Library.photoslibrary/originals/x", false},
      {"Library/Group Containers/ABCDE12345.com.example.app", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isSafeToRemove(at(c.relative), home.path()), c.allowed) << c.relative;
  // The parent of the home, reached by a trailing "..", lies outside it once standardized.
  EXPECT_FALSE(isSafeToRemove(home.path() / "..", home.path()));
}

TEST(SafetyRulesOfTheRoot, AHomeOfSlashHoldsNothingRemovable) {
  EXPECT_FALSE(isSafeToRemove("/etc/passwd", "/"));
  EXPECT_FALSE(isSafeToRemove("/usr/bin", "/"));
  // With a home of / this path has the shape of a valid leftover, so the refusal must come from
  // the home and not from the pattern.
  EXPECT_FALSE(isSafeLeftover("/Library/Preferences/com.example.app.plist", "com.example.app", "/"));
  EXPECT_FALSE(isSafeLeftover("/Library/Caches/com.example.app", "com.example.app", "/"));
  // No abbreviation here: with / as the home, a plain replacement would turn each absolute path
  // into one that starts with a tilde.
  EXPECT_EQ(locationDetail("/etc/passwd", "/"), "/etc");
}

TEST_F(SafetyRules, SymbolicLinkIsRefusedWhereItsPlaceIsAllowed) {
  test::makeLink(home / "Library/Caches/link", "/usr");
  EXPECT_TRUE(isSymbolicLink(home / "Library/Caches/link"));
  EXPECT_FALSE(isSafeToRemove(home / "Library/Caches/link", home.path()));
  // A missing item is reported as no link, so a false answer doesn't prove that something is
  // there.
  EXPECT_FALSE(isSymbolicLink(home / "Library/Caches/missing"));
}

TEST_F(SafetyRules, ItemsReachedThroughALinkedFolderAreRefused) {
  TempDir elsewhere;
  test::makeFile(elsewhere / "file");
  test::makeFile(home / "Library/Keychains/login.keychain");
  test::makeLink(home / "Library/Caches/outside", elsewhere.path());
  // The link and its target are both inside the home. Staying below the home is thus not enough:
  // the route through the link would reach the protected keychains from an open folder.
  test::makeLink(home / "Library/Logs/keychains", home / "Library/Keychains");
  // This is where Library/Caches/outside/../file ends up once standardized: a link itself, hence
  // refused.
  test::makeLink(home / "Library/Caches/file", elsewhere / "file");
  EXPECT_FALSE(isSafeToRemove(home / "Library/Caches/outside/file", home.path()));
  EXPECT_FALSE(isSafeToRemove(home / "Library/Logs/keychains/login.keychain", home.path()));
  EXPECT_FALSE(isSafeLeftover(home / "Library/Logs/keychains/login.keychain", "com.example.app", home.path()));
  // Judged where the path leads once standardized, not through the linked folder.
  EXPECT_FALSE(isSafeToRemove(home / "Library/Caches/outside/../file", home.path()));
  // The counterpart: the same kind of nested path made of real folders is accepted, which shows
  // that the link caused the refusals above.
  fs::create_directories(home / "Library/Caches/real/inner");
  EXPECT_TRUE(isSafeToRemove(home / "Library/Caches/real/inner", home.path()));

  test::makeBundle(elsewhere / "Foo.app", {{"CFBundleIdentifier", "com.example.foo"}});
  test::makeLink(home / "Applications/Tools", elsewhere.path());
  EXPECT_FALSE(isSafeAppBundle(home / "Applications/Tools/Foo.app", "com.example.foo", home.path(), std::nullopt));
}

TEST_F(SafetyRules, Leftovers) {
  // A preference file must be the identifier plus .plist and nothing between. A group container
  // needs ten capitals or digits, a dot and the identifier, so ABCDE1234 is one character short,
  // and what lies inside the container is refused.
  const PathCase cases[] = {
      {"Library/Preferences/com.example.app.plist", true},
      {"Library/Preferences/com.example.app.other.plist", false},
      {"Library/Group Containers/ABCDE12345.com.example.app", true},
      {"Library/Group Containers/group.com.example.app", false},
      {"Library/Group Containers/abcde12345.com.example.app", false},
      {"Library/Group Containers/ABCDE1234.com.example.app", false},
      {"Library/Group Containers/ABCDE12345.com.example.app/Library", false},
      {"Library/Caches/com.example.app", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isSafeLeftover(at(c.relative), "com.example.app", home.path()), c.allowed) << c.relative;
  }
  // Library/Caches/x would pass as a standard item, so it is the identifier that fails here. It
  // becomes part of a name in a path and must not be able to climb, hide or add a level.
  for (const char* badID : {"..", ".hidden", "a/b", ""}) {
    EXPECT_FALSE(isSafeLeftover(home / "Library/Caches/x", badID, home.path())) << badID;
  }
}

TEST(GroupContainerNames, MatchOnlyTeamPrefixAndExactIdentifier) {
  // One leading dot is tolerated, a second dot after the prefix is not, and the rest is compared
  // with regard to case. ABCDÉ1234 is ten bytes long in UTF-8, since É takes two, so a check of
  // the length alone would let it through; the characters have to be tested as well.
  struct Case {
    const char* name;
    bool matches;
  } cases[] = {
      {"ABCDE12345.com.example.app", true},
      {".ABCDE12345.com.example.app", true},
      {"ABCDE12345..com.example.app", false},
      {"ABCDE12345.com.example.App", false},
      {"ABCDE12345.", false},
      {"ABCDE1234X5.com.example.app", false},
      {"ABCDÉ1234.com.example.app", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(matchesGroupContainer(c.name, "com.example.app"), c.matches) << c.name;
}

TEST_F(SafetyRules, AppBundles) {
  const std::optional<std::string> own = "app.tidemark.Tidemark";
  // The identifier is passed in, so no bundle needs to exist. Unlike group containers, the vendor
  // prefix and the program's own identifier are matched without regard to case, and so is the .app
  // extension. A missing identifier doesn't refuse a bundle: NoID.app may go, while /Applications
  // fails because of its path.
  struct Case {
    const char* path;
    std::optional<std::string> id;
    bool allowed;
  } cases[] = {
      {"/Applications/Foo.app", "com.example.foo", true},
      {"/Applications/Tools/Foo.app", "com.example.foo", true},
      {"/Applications/Foo.APP", "com.example.foo", true},
      {"/System/Applications/Foo.app", "com.example.foo", false},
      {"/Applications", std::nullopt, false},
      {"/Applications/Foo.txt", std::nullopt, false},
      {"/Applications/Stocks.app", "COM.APPLE.Stocks", false},
      {"/Applications/Tidemark.app", "APP.TIDEMARK.tidemark", false},
      {"/Applications/NoID.app", std::nullopt, true},
      {"Applications/Mine.app", "com.example.mine", true},
      {"Downloads/Mine.app", "com.example.mine", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isSafeAppBundle(at(c.path), c.id, home.path(), own), c.allowed) << c.path;
}

TEST_F(SafetyRules, DispatchReadsTheBundleIdentifierAtCheckTime) {
  const fs::path app = home / "Applications/Sys.app";
  // The bundle is rewritten at the same path with another identifier and the answer flips. A
  // cached identifier would keep the first verdict, so it has to be read at each check.
  test::makeBundle(app, {{"CFBundleIdentifier", "com.apple.sys"}});
  EXPECT_FALSE(passesSafetyRules(app, CleanupScope::application(), home.path(), std::nullopt));
  test::makeBundle(app, {{"CFBundleIdentifier", "com.example.sys"}});
  EXPECT_TRUE(passesSafetyRules(app, CleanupScope::application(), home.path(), std::nullopt));
  const fs::path prefs = home / "Library/Preferences/a.b.plist";
  // One path under two scopes: "a.b" plus .plist matches the name exactly, but a standard item
  // gets no such exception in Preferences.
  EXPECT_TRUE(passesSafetyRules(prefs, CleanupScope::appLeftover("a.b"), home.path(), std::nullopt));
  EXPECT_FALSE(passesSafetyRules(prefs, CleanupScope::standard(), home.path(), std::nullopt));
}

TEST(LocationDetail, AbbreviatesTheHome) {
  // The result is the folder that holds the item, not the item. The home is replaced only at a
  // whole component, so /Users/annabel keeps its full path, and dots in the path or a slash at the
  // end of the home make no difference.
  const fs::path home = "/Users/ann";
  EXPECT_EQ(locationDetail("/Users/ann/Library/Caches/x", home), "~/Library/Caches");
  EXPECT_EQ(locationDetail("/Users/ann/file", home), "~");
  EXPECT_EQ(locationDetail("/Applications/Foo.app", home), "/Applications");
  EXPECT_EQ(locationDetail("/Users/annabel/file", home), "/Users/annabel");
  EXPECT_EQ(locationDetail("/Users/ann/./Library/../Desktop/x", "/Users/ann/"), "~/Desktop");
}

TEST(PathComponents, SafeTexts) {
  EXPECT_TRUE(isSafePathComponent("com.example.app"));
  EXPECT_TRUE(isSafePathComponent("My App"));
  // Empty, climbing, hidden or holding a slash: the same four shapes that isSafeLeftover() refuses
  // as an identifier. A space is allowed.
  for (const char* bad : {"", "..", ".x", "a/b"}) EXPECT_FALSE(isSafePathComponent(bad)) << bad;
}

}  // namespace
}  // namespace tidemark
