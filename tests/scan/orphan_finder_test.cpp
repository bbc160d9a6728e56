// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/orphan_finder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>

#include "scan/scanner.h"
#include "support/fake_app_registry.h"
#include "support/temp_home.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;
using test::makeFile;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// Checks the search for leftovers of removed apps from the bottom up: first the string rules that
// turn a file name into an identifier, then the questions of which apps are installed or
// registered, then whole searches. The searches run in a temporary home filled by each test, and
// the fixture's finder asks the fixture's own set of registered identifiers. The last two tests go
// through Scanner, which gathers installed, registered and running apps by itself and must reach
// the same verdicts.
TEST(OrphanNames, LooksLikeBundleID) {
  // Each rejected text breaks one rule: a capital in the first piece (later pieces may have them),
  // an empty piece, too few pieces, a non-ASCII letter, a first piece of one letter or of seven, a
  // trailing dot, a space. The accented literal is split because a hex escape takes every hex
  // digit after it, so the d would otherwise become part of \xA9.
  const std::pair<const char*, bool> cases[] = {
      {"com.example.editor", true},
      {"io.example-app.beta_2", true},
      {"com.Example.Editor", true},
      {"Com.example.editor", false},
      {"com..editor", false},
      {"example.editor", false},
      {"com.example.\xC3\xA9"
       "diteur",
       false},
      {"c.example.editor", false},
      {"comexam.example.editor", false},
      {"com.example.editor.", false},
      {"com.exa mple.editor", false},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(looksLikeBundleID(text), expected) << text;
}

TEST(OrphanNames, CandidateID) {
  // A suffix that is given must be present and is cut off. With no suffix, names ending in plist,
  // binarycookies or savedState are refused, although com.example.gone.plist would pass as a
  // four-piece identifier. A prefix of ten capitals and digits is dropped, and com.apple rules a
  // name out wherever it stands and in any case.
  const struct {
    const char* name;
    const char* suffix;
    // Empty means that the name yields no identifier, so the entry cannot be tied to an app.
    std::optional<std::string> id;
  } cases[] = {
      {"com.example.gone", "", "com.example.gone"},
      {"com.example.Gone.savedState", ".savedState", "com.example.Gone"},
      {"com.example.gone.plist", ".plist", "com.example.gone"},
      {"com.example.gone", ".plist", std::nullopt},
      {"com.example.gone.plist", "", std::nullopt},
      {"com.example.gone.binarycookies", "", std::nullopt},
      {"com.example.gone.savedState", "", std::nullopt},
      {"ABCDE12345.com.example.gone", "", "com.example.gone"},
      {"abcde12345.com.example.gone", "", std::nullopt},  // not a team prefix and not an identifier
      {"group.com.example.shared", "", std::nullopt},
      {"Groups.com.example.shared", "", std::nullopt},
      {"systemgroup.com.example", "", std::nullopt},
      {"com.apple.Safari", "", std::nullopt},
      {"COM.APPLE.Safari", "", std::nullopt},
      {"org.mirror.com.apple.tool", "", std::nullopt},
      {".com.example.gone", "", std::nullopt},
      {"Caches", "", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(candidateID(c.name, c.suffix), c.id) << c.name;
}

TEST(OrphanNames, VendorKey) {
  EXPECT_EQ(vendorKey("com.example.editor.agent"), "com.example");
  // Three pieces are kept only when a two-letter country is followed by a general second level
  // such as co or ne. A country alone is not enough: de.example.app still gives de.example. The
  // key is lowercased, so vendors compare without regard to case.
  EXPECT_EQ(vendorKey("uk.co.example.editor"), "uk.co.example");
  EXPECT_EQ(vendorKey("JP.NE.Example.App"), "jp.ne.example");
  EXPECT_EQ(vendorKey("de.example.app"), "de.example");
  EXPECT_EQ(vendorKey("org.co.example"), "org.co");  // a three-letter first piece is not a country
}

TEST(OrphanNames, RegisteredOnlyOutsideTheTrash) {
  test::FakeAppRegistry registry;
  registry.registered["com.example.trashed"] = {"/home/u/.Trash/Gone.app"};
  // One copy outside the Trash is enough to count as registered, even when another copy lies in
  // it.
  registry.registered["com.example.kept"] = {"/home/u/.Trash/Old.app", "/Applications/Kept.app"};
  EXPECT_FALSE(isRegisteredApp(registry, "com.example.trashed"));
  EXPECT_TRUE(isRegisteredApp(registry, "com.example.kept"));
  EXPECT_FALSE(isRegisteredApp(registry, "com.example.unknown"));
}

TEST(InstalledApps, BundlesNamedDotAppOutsidePackages) {
  test::TempDir dir;
  // The identifier is expected back in lower case, unlike its spelling in the bundle.
  test::makeBundle(dir / "Apps/Editor.app", {{"CFBundleIdentifier", "com.Example.Editor"}});
  test::makeBundle(dir / "Apps/Utilities/Tool.app", {{"CFBundleIdentifier", "com.example.tool"}});
  // Lies inside Editor.app, and the search does not descend into a package once it has found one.
  test::makeBundle(dir / "Apps/Editor.app/Contents/Helpers/Helper.app", {{"CFBundleIdentifier", "com.example.helper"}});
  // The .app ending is matched by exact case, so this bundle is passed over.
  test::makeBundle(dir / "Apps/Shout.APP", {{"CFBundleIdentifier", "com.example.shout"}});
  test::makeBundle(dir / "Apps/.hidden/Secret.app", {{"CFBundleIdentifier", "com.example.secret"}});
  // A bundle without an identifier adds nothing and does not end the search.
  test::makeBundle(dir / "Apps/Broken.app", {{"CFBundleName", "Broken"}});
  test::makeBundle(dir / "Other/Printer.app", {{"CFBundleIdentifier", "com.example.printer"}});
  // ElementsAre checks order too: the identifiers come out sorted across all folders, so printer
  // from the last folder stands before tool. The missing folder is skipped without an error.
  EXPECT_THAT(installedAppIDs({dir / "Apps", dir / "missing", dir / "Other"}),
              ElementsAre("com.example.editor", "com.example.printer", "com.example.tool"));
}

// GoogleTest builds a new fixture for each test, so every test starts with its own home and an
// empty set of registered identifiers.
class Orphans : public ::testing::Test {
 protected:
  fs::path lib(const std::string& relative) const { return home / "Library" / relative; }
  // The defaults describe a machine with no known apps and full disk access, so a test names only
  // what it changes.
  OrphanFinder finder(std::set<std::string> known = {}, bool fullDiskAccess = true) const {
    // The lambda holds the fixture, not a copy of the set, so an identifier inserted later counts
    // for finders made earlier too. A finder must not outlive its fixture.
    return OrphanFinder{home.path(), fullDiskAccess, std::move(known),
                        [this](const std::string& id) { return registered.contains(id); }};
  }
  // Gives paths relative to the home, so that expectations do not depend on where the temporary
  // folder lies. Names alone would not tell two places of one identifier apart.
  std::vector<std::string> found(const OrphanFinder& f) const {
    std::vector<std::string> urls;
    for (const auto& item : f.find()) urls.push_back(item.url.lexically_relative(home.path()).string());
    return urls;
  }
  test::TempDir home;
  std::set<std::string> registered;
};

TEST_F(Orphans, CachesAloneProveNothing) {
  // Three places agree on one identifier and still nothing is reported, since none of them counts
  // as proof that an app existed. The next test adds one that does.
  makeFile(lib("Caches/com.example.gone/db"));
  makeFile(lib("Logs/com.example.gone/x.log"));
  makeFile(lib("Preferences/com.example.gone.plist"));
  EXPECT_THAT(found(finder()), IsEmpty());
}

TEST_F(Orphans, ProvenAppReportsEveryEntry) {
  makeFile(lib("Caches/com.example.gone/db"));
  // This entry is the proof. Once it stands, the cache and the preferences of the same identifier
  // are reported with it.
  makeFile(lib("Saved Application State/com.example.gone.savedState/data"));
  makeFile(lib("Preferences/com.example.gone.plist"));
  makeFile(lib("Preferences/com.example.gone.other.plist"));  // another identifier, never proven
  const auto items = finder().find();
  ASSERT_EQ(items.size(), 3u);
  // All three entries have the same size, so their places are collected in a set and their order
  // is left open.
  std::set<std::string> details;
  for (const auto& item : items) {
    EXPECT_EQ(item.name, "com.example.gone");
    EXPECT_EQ(item.scope, CleanupScope::appLeftover("com.example.gone"));
    EXPECT_EQ(item.size, 4096);
    // The detail is an optional, and dereferencing it relies on every leftover carrying the folder
    // it lies in.
    details.insert(*item.detail);
  }
  EXPECT_THAT(details,
              UnorderedElementsAre("~/Library/Caches", "~/Library/Saved Application State", "~/Library/Preferences"));
}

TEST_F(Orphans, KnownVendorsFamiliesAndRegisteredAppsKeepTheirData) {
  for (const char* id : {"com.example.gone", "com.example.tool.agent", "org.sample.tool", "net.sample.registered"}) {
    makeFile(lib("Application Scripts") / id / "x");
  }
  // Knowing com.example.editor protects the whole vendor com.example, so both of its identifiers
  // drop out and only the two of other vendors remain.
  EXPECT_THAT(found(finder({"com.example.editor"})),
              UnorderedElementsAre("Library/Application Scripts/org.sample.tool",
                                   "Library/Application Scripts/net.sample.registered"));
  registered.insert("net.sample.registered");
  // The new finder no longer knows com.example, so that vendor's data is reported. Now org.sample
  // is the known vendor, and net.sample.registered is kept by the registry alone.
  EXPECT_THAT(found(finder({"org.sample.tool.agent"})),
              UnorderedElementsAre("Library/Application Scripts/com.example.gone",
                                   "Library/Application Scripts/com.example.tool.agent"));
  // With an empty second argument the shared vendor com.example does not protect
  // com.example.toolbox, so these checks show the identifier rule by itself. A known identifier
  // covers longer and shorter relatives, but only at a dot: tool covers tool.agent and not
  // toolbox.
  const auto f = finder({"com.example.tool"});
  EXPECT_FALSE(f.isOrphan("com.example.tool.agent", {}));
  EXPECT_FALSE(finder({"com.example.tool.agent"}).isOrphan("com.example.tool", {}));
  EXPECT_FALSE(f.isOrphan("com.apple.gone", {}));
  EXPECT_TRUE(f.isOrphan("com.example.toolbox", {}));
}

TEST_F(Orphans, TeamPrefixedScriptsBelongToTheApp) {
  makeFile(lib("Application Scripts/ABCDE12345.com.example.gone/x"));
  const auto items = finder().find();
  ASSERT_EQ(items.size(), 1u);
  // The name loses the team prefix, so the entry is grouped with the app's other data.
  EXPECT_EQ(items[0].name, "com.example.gone");
}

TEST_F(Orphans, ContainersNeedFullDiskAccess) {
  // Of these five, only the first two give an identifier. The rest fail on the group prefix, on a
  // team prefix in small letters and on one of nine characters instead of ten.
  makeFile(lib("Containers/org.sample.gone/Data/x"));
  makeFile(lib("Group Containers/ABCDE12345.org.sample.gone/x"));
  makeFile(lib("Group Containers/group.org.sample.gone/x"));
  makeFile(lib("Group Containers/abcde12345.org.sample.gone/x"));
  makeFile(lib("Group Containers/ABCDE1234.org.sample.gone/x"));
  // Without full disk access neither kind of container is reported, however well its name fits.
  EXPECT_THAT(found(finder({}, false)), IsEmpty());
  EXPECT_THAT(found(finder({}, true)), UnorderedElementsAre("Library/Containers/org.sample.gone",
                                                            "Library/Group Containers/ABCDE12345.org.sample.gone"));
}

TEST_F(Orphans, StopRequestEndsBeforeTheNextIdentifier) {
  // This entry would be reported by an undisturbed search, so an empty result can only come from
  // the stop.
  makeFile(lib("Application Scripts/com.example.gone/x"));
  std::stop_source source;
  source.request_stop();
  EXPECT_THAT(finder().find(source.get_token()), IsEmpty());
}

// The search walks the application folders once; asking a registry made
// afresh for every identifier (a walk each) must give the very same items.
TEST_F(Orphans, OneWalkPerSearchAnswersAsAWalkPerIdentifier) {
  const fs::path apps = home / "Applications";
  // Every identifier has a vendor of its own. With a shared one, a single installed app would
  // protect the others and hide a wrong answer about them.
  const std::map<std::string, fs::path> bundles = {
      {"net.installed.app", apps / "Installed.app"},
      {"org.nested.app", apps / "Folder/Nested.app"},
      {"com.inner.app", apps / "Installed.app/Contents/Helpers/Inner.app"},  // inside a package: unknown
      {"com.hidden.app", apps / ".hidden/Hidden.app"},                       // hidden: unknown
      {"de.shout.app", apps / "Shout.APP"},                                  // registered, not installed
      {"io.trashed.app", home / ".Trash/Trashed.app"},                       // registered only in the Trash
      {"uk.co.linked.app", home / "elsewhere/Linked.app"},                   // installed through a link
  };
  for (const auto& [id, bundle] : bundles) {
    test::makeBundle(bundle, {{"CFBundleIdentifier", id}});
    // The WebKit folder proves the app and the Caches folder follows from it, so each orphan here
    // should give two items.
    makeFile(lib("WebKit/" + id + "/x"));
    makeFile(lib("Caches/" + id + "/y"));
  }
  test::makeLink(apps / "Linked.app", home / "elsewhere/Linked.app");
  makeFile(lib("WebKit/com.nowhere.app/x"));

  // Returns a new registry on every call, so no answer can come from an earlier walk.
  auto registry = [&] { return FolderAppRegistry({apps}, home / ".Trash"); };
  const OrphanFinder perIdentifier{home.path(), true, installedAppIDs(std::vector<fs::path>{apps}),
                                   [&](const std::string& id) { return isRegisteredApp(registry(), id); }};
  std::set<fs::path> expected;
  for (const auto& item : perIdentifier.find()) expected.insert(item.url);

  CategoryRule rule;
  rule.strategy = ScanStrategy::orphanedAppData;
  // One registry serves the whole scan here, in contrast to the finder above.
  const Scanner scanner{
      home.path(), {}, true, std::make_shared<FolderAppRegistry>(std::vector<fs::path>{apps}, home / ".Trash")};
  std::set<fs::path> once;
  for (const auto& item : scanner.scan(rule)) once.insert(item.url);

  EXPECT_EQ(once, expected);
  std::set<std::string> reported;
  for (const fs::path& url : once) reported.insert(url.filename().string());
  // Equality alone would also hold if both searches were wrong in the same way, so the orphans are
  // named too. The WebKit and Caches entries of an identifier share a file name and fall together
  // in the set.
  EXPECT_THAT(reported, UnorderedElementsAre("com.inner.app", "com.hidden.app", "io.trashed.app", "com.nowhere.app"));
}

TEST_F(Orphans, ScannerUsesItsRegistryAndRunningApps) {
  makeFile(lib("WebKit/org.runner.app/x"));
  makeFile(lib("WebKit/org.sample.trashed/x"));
  makeFile(lib("WebKit/net.vendor.installed/x"));
  makeFile(lib("WebKit/io.other.registered/x"));
  auto registry = std::make_shared<test::FakeAppRegistry>();
  registry->folders = {home / "Applications"};
  // Its identifier differs from net.vendor.installed, so that data is kept only because the vendor
  // is the same.
  test::makeBundle(home / "Applications/Installed.app", {{"CFBundleIdentifier", "net.vendor.Other"}});
  registry->registered["org.sample.trashed"] = {home / ".Trash/Trashed.app"};
  registry->registered["io.other.registered"] = {"/Applications/Registered.app"};
  CategoryRule rule;
  rule.strategy = ScanStrategy::orphanedAppData;
  rule.paths = {"~/Library/Caches"};  // ignored by this strategy
  // Full disk access is off, which does not matter for WebKit. The running app org.runner.app
  // protects its own data though it is neither installed nor registered.
  const Scanner scanner{home.path(), {"org.runner.app"}, false, registry};
  const auto items = scanner.scan(rule);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].url, lib("WebKit/org.sample.trashed"));
}

}  // namespace
}  // namespace tidemark
