// SPDX-License-Identifier: GPL-3.0-or-later
#include "removal/drop_inspector.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "platform/apps/app_registry.h"
#include "removal/bundles/bundle_inspector.h"
#include "support/temp_home.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Reason = RejectedDrop::Reason;

// Drops paths on the inspector and checks the review that comes back: a group for each accepted
// app, one group for loose files and folders, and a list of refusals with reasons. An app's group
// starts with the app itself, followed by the leftovers found for it. The flags on each entry
// decide whether it starts out selected: a match by name only, a missing access right or another
// copy of the app that stays behind each turn that off. Everything happens inside a temporary
// home, with two derived fixtures adding an app with leftovers and two copies of one app.
constexpr const char* kEditorID = "com.example.editor";

// Each test gets its own home. The helpers that create entries return full paths for use as input
// and as expectation, and the inspectors are built anew on each call, so they see the disk as it
// is at that moment.
class DropInspection : public ::testing::Test {
 protected:
  fs::path app(const std::string& relative, std::map<std::string, std::string> info = {}) {
    test::makeBundle(home / relative, info);
    return home / relative;
  }
  fs::path folder(const std::string& relative) {
    fs::create_directories(home / relative);
    return home / relative;
  }
  fs::path file(const std::string& relative, std::int64_t bytes = 4096) {
    test::makeFile(home / relative, bytes);
    return home / relative;
  }
  // Other copies of an app are looked for in this home only, never in the
  // machine's own application folders.
  BundleInspector bundles(bool fullDiskAccess = false) const {
    // The Trash is handed over beside the application folder because a copy lying there still
    // counts as a copy of the app.
    auto registry = std::make_shared<FolderAppRegistry>(std::vector<fs::path>{home / "Applications"}, home / ".Trash");
    // The second argument is the identifier of the running app, which must refuse to remove
    // itself.
    return {home.path(), "org.tidemark.app", fullDiskAccess, std::move(registry)};
  }
  DropInspector inspector(bool fullDiskAccess = false) const {
    // Apps go through the bundle inspector given here; other paths are judged by the drop
    // inspector as loose items.
    return {home.path(), {}, {std::make_shared<BundleInspector>(bundles(fullDiskAccess))}};
  }
  DropReview inspect(const std::vector<fs::path>& urls, bool fullDiskAccess = false) const {
    return inspector(fullDiskAccess).inspect(urls);
  }
  static std::vector<std::string> groupIDs(const DropReview& review) {
    std::vector<std::string> ids;
    for (const auto& group : review.groups) ids.push_back(group.id);
    return ids;
  }
  static std::vector<fs::path> urls(const std::vector<DropEntry>& entries) {
    std::vector<fs::path> result;
    for (const auto& entry : entries) result.push_back(entry.item.url);
    return result;
  }

  TempDir home;
};

TEST_F(DropInspection, GroupsFollowTheInputWithLooseItemsLast) {
  const fs::path notes = file("Downloads/notes.txt");
  const fs::path beta = app("Applications/Beta.app", {{"CFBundleIdentifier", "com.example.beta"}});
  const fs::path alpha = app("Applications/Alpha.app", {{"CFBundleIdentifier", "com.example.alpha"}});
  const fs::path old = folder("Documents/old");

  // The notes file is given three times and Beta twice, in different spellings. No Tools folder
  // exists, so the ".." after it has to be resolved from the text of the path; looking it up on
  // disk would fail.
  const DropReview review = inspect({notes, beta, home / "Downloads/./notes.txt", alpha, home / "Documents", old,
                                     home / "Applications/Tools/../Beta.app", "/tmp/x", notes});

  // An app's group is known by its full path and the loose one by a fixed word. The loose group
  // comes last although the notes were dropped first.
  EXPECT_THAT(groupIDs(review), ElementsAre(beta.string(), alpha.string(), "files"));
  EXPECT_THAT(review.appGroups(), ElementsAre(review.groups[0], review.groups[1]));
  EXPECT_THAT(urls(review.groups[2].entries), ElementsAre(notes, old));
  // Documents itself is protected while a folder inside it is accepted. Refusals keep the order of
  // the input and do not create a group.
  EXPECT_THAT(review.rejected, ElementsAre(RejectedDrop{home / "Documents", Reason::protectedLocation},
                                           RejectedDrop{"/tmp/x", Reason::protectedLocation}));
  EXPECT_THAT(urls(review.allEntries()), ElementsAre(beta, alpha, notes, old));
}

TEST_F(DropInspection, LooseEntries) {
  // The expected size is the sum of what the two files report, so a folder's size must include all
  // that lies in it.
  const std::int64_t size =
      test::makeFile(home / "Documents/old/a.bin", 8192) + test::makeFile(home / "Documents/old/b", 4096);
  const fs::path report = file("Downloads/Report.PDF", 4096);

  const DropReview review = inspect({home / "Documents/old", report});

  ASSERT_EQ(review.groups.size(), 1u);
  const DropGroup& files = review.groups[0];
  // The entries are copied from the result, so this line checks only the group's id and its three
  // empty fields. The entries themselves are compared below.
  EXPECT_EQ(files, (DropGroup{"files", std::nullopt, std::nullopt, std::nullopt, files.entries}));
  // The detail is the parent folder with the home shortened to "~", while the name keeps its
  // extension and letter case. Loose items start out selected.
  const CleanupItem old{home / "Documents/old", "old", size, "~/Documents", CleanupScope::standard()};
  const CleanupItem pdf{report, "Report.PDF", test::allocatedBytes(report), "~/Downloads", CleanupScope::standard()};
  EXPECT_THAT(files.entries, ElementsAre(DropEntry{old, CleanupScope::standard(), true, false, false},
                                         DropEntry{pdf, CleanupScope::standard(), true, false, false}));
}

TEST_F(DropInspection, RefusedInputsCarryTheirReason) {
  const fs::path outside = app("Downloads/Foo.app", {{"CFBundleIdentifier", "com.example.foo"}});
  const fs::path noID = app("Downloads/Plain.app");
  // The system's identifiers are recognised in any letter case. The next app shows that this is
  // decided before the location: it also lies outside the application folders, yet is refused as a
  // system app.
  const fs::path systemApp = app("Applications/Stocks.app", {{"CFBundleIdentifier", "COM.APPLE.Stocks"}});
  const fs::path systemOutside = app("Downloads/Notes.app", {{"CFBundleIdentifier", "com.apple.Notes"}});
  // Matches the running app's identifier but for the letter case, and is still refused.
  const fs::path self = app("Applications/Tidemark.app", {{"CFBundleIdentifier", "ORG.Tidemark.App"}});
  const fs::path link = home / "Applications/Linked.app";
  // The link lies in the application folder but leads to an app outside it, so it is refused in
  // the same way as its target.
  test::makeLink(link, outside);
  // A preferences file dropped by hand is refused, though a file like it may be offered as the
  // leftover of an app.
  const fs::path preferences = file("Library/Preferences/com.example.foo.plist");

  const DropReview review =
      inspect({outside, noID, systemApp, systemOutside, self, link, home / "Library", preferences, home.path()});

  // With every input refused there is no empty group for loose files either.
  EXPECT_THAT(review.groups, IsEmpty());
  EXPECT_THAT(review.rejected,
              ElementsAre(RejectedDrop{outside, Reason::appOutsideApplications},
                          RejectedDrop{noID, Reason::appOutsideApplications},
                          RejectedDrop{systemApp, Reason::systemApp}, RejectedDrop{systemOutside, Reason::systemApp},
                          RejectedDrop{self, Reason::thisApp}, RejectedDrop{link, Reason::appOutsideApplications},
                          RejectedDrop{home / "Library", Reason::protectedLocation},
                          RejectedDrop{preferences, Reason::protectedLocation},
                          RejectedDrop{home.path(), Reason::protectedLocation}));
}

TEST_F(DropInspection, AppEntries) {
  struct Case {
    const char* relative;
    std::map<std::string, std::string> info;
    const char* title;
    const char* detail;
  };
  // The title is the file name without its extension, which may be written in any letter case. The
  // version follows the folder after a middle dot, and is left out together with the dot when the
  // bundle has none. An app in a subfolder shows that subfolder.
  const Case cases[] = {
      {"Applications/Editor.app",
       {{"CFBundleIdentifier", kEditorID}, {"CFBundleShortVersionString", "2.1"}},
       "Editor",
       "/Applications \u00B7 2.1"},
      {"Applications/Shout.APP", {{"CFBundleIdentifier", "com.example.shout"}}, "Shout", "/Applications"},
      {"Applications/Tools/Plain.app", {}, "Plain", "/Applications/Tools"},
  };
  for (const auto& c : cases) {
    const fs::path url = app(c.relative, c.info);
    // The test bundle's size is made up of two files, its property list and the executable named
    // after the bundle.
    const std::int64_t size =
        test::allocatedBytes(url / "Contents/Info.plist") + test::allocatedBytes(url / "Contents/MacOS" / url.stem());
    // Calls the bundle inspector directly, without an identifier for the running app and with full
    // disk access.
    const auto outcome = BundleInspector{home.path(), std::nullopt, true}.inspectApp(url);
    ASSERT_TRUE(std::holds_alternative<DropGroup>(outcome)) << c.relative;
    const auto& group = std::get<DropGroup>(outcome);
    const auto id = c.info.count("CFBundleIdentifier") ? std::optional(c.info.at("CFBundleIdentifier")) : std::nullopt;
    // The detail names the parent folder by its full path, as apps in /Applications read.
    const CleanupItem item{url, c.title, size, home.path().string() + c.detail, CleanupScope::standard()};
    // The entry's own scope is that of an application, while the item inside it keeps the standard
    // one. Both are part of the comparison.
    EXPECT_EQ(
        group,
        (DropGroup{url.string(), c.title, url, id, {DropEntry{item, CleanupScope::application(), true, false, false}}}))
        << c.relative;
  }
}

TEST_F(DropInspection, AppWithoutIdentifierGetsNoLeftovers) {
  const fs::path plain = app("Applications/Plain Text.app", {{"CFBundleName", "Plain Text"}});
  // This folder matches the app's name exactly. It stays out because without an identifier the
  // search for leftovers is not made at all, not even by name.
  folder("Library/Application Support/Plain Text");
  const DropReview review = inspect({plain});
  ASSERT_EQ(review.groups.size(), 1u);
  EXPECT_EQ(review.groups[0].bundleID, std::nullopt);
  EXPECT_THAT(urls(review.groups[0].entries), ElementsAre(plain));
}

// Sets up one app with leftovers of every kind: found by identifier, in folders that need full
// disk access, and by name only. The tests differ in the access given and in what else is dropped.
class EditorLeftovers : public DropInspection {
 protected:
  void SetUp() override {
    // The file name and the bundle name differ on purpose. Both are searched for: one finds the
    // Application Support folder below, the other the Logs folder.
    editor = app("Applications/Editor.app", {{"CFBundleIdentifier", kEditorID}, {"CFBundleName", "Editor Pro"}});
    cacheSize = test::makeFile(home / "Library/Caches/com.example.editor/a", 8192) +
                test::makeFile(home / "Library/Caches/com.example.editor/b/c", 4096);
    // Creating a file deep inside also creates the container folder, and that folder is what gets
    // offered.
    file("Library/Containers/com.example.editor/Data/x");
    file("Library/Preferences/com.example.editor.plist");
    file("Library/LaunchAgents/com.example.editor.helper.plist");
    folder("Library/Group Containers/ABCDE12345.com.example.editor");
    folder("Library/Application Support/Editor");
    folder("Library/Logs/Editor Pro");
    // Exists through the link, but a link is never offered.
    folder("elsewhere");
    test::makeLink(home / "Library/WebKit/com.example.editor", home / "elsewhere");
  }

  struct Expected {
    const char* relative;
    const char* detail;
    bool nameOnly;
    bool needsAccess;
    bool preselected;
  };
  // The first entry of a group is the app itself, so leftover i is entry i + 1 and the sizes
  // differ by one. The size is asserted before the loop, since a shorter list would otherwise be
  // read past its end.
  void expectLeftovers(const DropGroup& group, const std::vector<Expected>& expected) const {
    ASSERT_EQ(group.entries.size(), expected.size() + 1);
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const DropEntry& entry = group.entries[i + 1];
      const Expected& e = expected[i];
      EXPECT_EQ(entry.item.url, home / e.relative);
      EXPECT_EQ(entry.item.name, fs::path(e.relative).filename().string());
      EXPECT_EQ(entry.item.detail, e.detail) << e.relative;
      EXPECT_EQ(entry.item.scope, CleanupScope::standard()) << e.relative;
      // The entry's scope carries the identifier the leftover was found for, while its item keeps
      // the standard scope.
      EXPECT_EQ(entry.scope, CleanupScope::appLeftover(kEditorID)) << e.relative;
      EXPECT_EQ(entry.isNameMatchOnly, e.nameOnly) << e.relative;
      EXPECT_EQ(entry.needsFullDiskAccess, e.needsAccess) << e.relative;
      EXPECT_EQ(entry.isPreselected, e.preselected) << e.relative;
    }
  }

  fs::path editor;
  std::int64_t cacheSize = 0;
};

TEST_F(EditorLeftovers, WithoutFullDiskAccessContainersAndNameMatchesStartUnselected) {
  const DropReview review = inspect({editor});
  ASSERT_EQ(review.groups.size(), 1u);
  const DropGroup& group = review.groups[0];
  EXPECT_EQ(group.title, "Editor");
  EXPECT_EQ(group.bundleID, kEditorID);
  // The containers and group containers need an access that is missing here, so they are listed
  // but not selected. Matches by name are left for the user to tick, and the linked WebKit folder
  // does not appear.
  expectLeftovers(
      group,
      {
          {"Library/Caches/com.example.editor", "~/Library/Caches", false, false, true},
          {"Library/Containers/com.example.editor", "~/Library/Containers", false, true, false},
          {"Library/Preferences/com.example.editor.plist", "~/Library/Preferences", false, false, true},
          {"Library/LaunchAgents/com.example.editor.helper.plist", "~/Library/LaunchAgents", false, false, true},
          {"Library/Group Containers/ABCDE12345.com.example.editor", "~/Library/Group Containers", false, true, false},
          {"Library/Application Support/Editor", "~/Library/Application Support", true, false, false},
          {"Library/Logs/Editor Pro", "~/Library/Logs", true, false, false},
      });
  // Entry 1 is the cache folder, right after the app. Its size includes the file in the nested
  // folder.
  EXPECT_EQ(group.entries[1].item.size, cacheSize);
  EXPECT_EQ(review.preselectedURLs(),
            (std::set<fs::path>{editor, home / "Library/Caches/com.example.editor",
                                home / "Library/Preferences/com.example.editor.plist",
                                home / "Library/LaunchAgents/com.example.editor.helper.plist"}));
}

TEST_F(EditorLeftovers, WithFullDiskAccessOnlyNameMatchesStartUnselected) {
  const DropReview review = inspect({editor}, true);
  ASSERT_EQ(review.groups.size(), 1u);
  // The same places in the same order as without the access. Only the two container entries
  // change: they no longer need anything and so start out selected.
  expectLeftovers(
      review.groups[0],
      {
          {"Library/Caches/com.example.editor", "~/Library/Caches", false, false, true},
          {"Library/Containers/com.example.editor", "~/Library/Containers", false, false, true},
          {"Library/Preferences/com.example.editor.plist", "~/Library/Preferences", false, false, true},
          {"Library/LaunchAgents/com.example.editor.helper.plist", "~/Library/LaunchAgents", false, false, true},
          {"Library/Group Containers/ABCDE12345.com.example.editor", "~/Library/Group Containers", false, false, true},
          {"Library/Application Support/Editor", "~/Library/Application Support", true, false, false},
          {"Library/Logs/Editor Pro", "~/Library/Logs", true, false, false},
      });
}

TEST_F(EditorLeftovers, DroppedLeftoverAppearsInBothGroups) {
  const fs::path cache = home / "Library/Caches/com.example.editor";
  // The cache is dropped before the app and spelled with an extra "./". It must still be
  // recognised as the same folder that the app's search finds.
  const DropReview review = inspect({home / "Library/Caches/./com.example.editor", editor});

  EXPECT_THAT(groupIDs(review), ElementsAre(editor.string(), "files"));
  // Guards the index below, because an assertion on the group ids says nothing about the number of
  // entries.
  ASSERT_GE(review.groups[0].entries.size(), 2u);
  const DropEntry& asLeftover = review.groups[0].entries[1];
  EXPECT_EQ(asLeftover.item.url, cache);
  EXPECT_EQ(asLeftover.scope, CleanupScope::appLeftover(kEditorID));
  const CleanupItem loose{cache, "com.example.editor", cacheSize, "~/Library/Caches", CleanupScope::standard()};
  EXPECT_THAT(review.groups[1].entries, ElementsAre(DropEntry{loose, CleanupScope::standard(), true, false, false}));
  const auto all = review.allEntries();
  // The folder is listed twice, once per group and each with its own scope, but the preselected
  // paths form a set and so hold it once.
  EXPECT_EQ(std::count_if(all.begin(), all.end(), [&](const DropEntry& e) { return e.item.url == cache; }), 2);
  EXPECT_EQ(review.preselectedURLs().count(cache), 1u);
}

// Two copies of one app share their data: removing the old one must not take
// what the copy that stays still uses.
class CopiesOfOneApp : public DropInspection {
 protected:
  // Both bundles carry the same identifier and lie under the one application folder, the old copy
  // one level deeper, so the search for copies has to look into subfolders.
  void SetUp() override {
    current = app("Applications/Editor.app", {{"CFBundleIdentifier", kEditorID}});
    old = app("Applications/Old/Editor.app", {{"CFBundleIdentifier", kEditorID}});
    // The leftover is the folder named after the identifier, not the file created in it.
    support = file("Library/Application Support/com.example.editor/data").parent_path();
    preferences = file("Library/Preferences/com.example.editor.plist");
  }

  // The three lists run in parallel: position i in each describes the same leftover, and the app's
  // own entry is kept apart in appTicked.
  struct Shown {
    bool appTicked;
    std::vector<fs::path> leftovers;
    std::vector<bool> ticked;
    std::vector<std::optional<fs::path>> otherCopy;
  };
  static Shown shown(const DropGroup& group) {
    // at() throws on a group without entries, so an empty group fails the test and is not read out
    // of bounds.
    Shown result{group.entries.at(0).isPreselected, {}, {}, {}};
    for (std::size_t i = 1; i < group.entries.size(); ++i) {
      result.leftovers.push_back(group.entries[i].item.url);
      result.ticked.push_back(group.entries[i].isPreselected);
      result.otherCopy.push_back(group.entries[i].otherCopy);
    }
    return result;
  }
  // Both leftovers are expected to share one state, since the other copy uses them alike. The
  // app's own tick does not depend on that copy.
  void expectLeftovers(const DropGroup& group, bool ticked, const std::optional<fs::path>& otherCopy) const {
    const Shown s = shown(group);
    EXPECT_TRUE(s.appTicked) << "the app itself is what the user dropped";
    EXPECT_THAT(s.leftovers, ElementsAre(support, preferences));
    EXPECT_THAT(s.ticked, ElementsAre(ticked, ticked));
    EXPECT_THAT(s.otherCopy, ElementsAre(otherCopy, otherCopy));
  }

  fs::path current, old, support, preferences;
};

TEST_F(CopiesOfOneApp, TheCopyThatStaysKeepsItsDataUnticked) {
  const DropReview review = inspect({old});
  ASSERT_EQ(review.groups.size(), 1u);
  expectLeftovers(review.groups[0], false, current);
  // Only the old copy would go by default. Its leftovers are listed with the path of the copy that
  // keeps them from being ticked.
  EXPECT_EQ(review.preselectedURLs(), std::set<fs::path>{old});

  // Asked directly about a single app, the bundle inspector reaches the same result, so the
  // protection does not depend on going through a drop.
  const auto alone = bundles().inspectApp(old);
  ASSERT_TRUE(std::holds_alternative<DropGroup>(alone));
  expectLeftovers(std::get<DropGroup>(alone), false, current);
}

TEST_F(CopiesOfOneApp, CopiesRemovedTogetherKeepNothingForEachOther) {
  // Neither copy stays once both are dropped, so neither holds back the data. The same leftovers
  // then appear ticked in both groups, with no other copy named.
  const DropReview review = inspect({old, current});
  ASSERT_EQ(review.groups.size(), 2u);
  expectLeftovers(review.groups[0], true, std::nullopt);
  expectLeftovers(review.groups[1], true, std::nullopt);
}

TEST_F(CopiesOfOneApp, ACopyInTheTrashOrInAnotherLetterCaseStillCounts) {
  // A rename does not create the target's parent folder, so the Trash has to exist first.
  fs::create_directories(home / ".Trash");
  fs::rename(current, home / ".Trash/Editor.app");
  // Dropped too, but refused (outside the application folders): it stays.
  const DropReview review = inspect({old, home / ".Trash/Editor.app"});
  ASSERT_EQ(review.groups.size(), 1u);
  EXPECT_THAT(review.rejected, ElementsAre(RejectedDrop{home / ".Trash/Editor.app", Reason::appOutsideApplications}));
  expectLeftovers(review.groups[0], false, home / ".Trash/Editor.app");

  // The copy in the Trash must be gone before the second half, or it could be reported in place of
  // the new one.
  fs::remove_all(home / ".Trash/Editor.app");
  // The identifier differs from that of the old copy only in letter case and still makes this a
  // copy of the same app.
  const fs::path shouting = app("Applications/EDITOR.app", {{"CFBundleIdentifier", "COM.EXAMPLE.EDITOR"}});
  // The review is a temporary, but it lives until the end of the whole statement, so the group
  // passed by reference stays valid during the check.
  expectLeftovers(inspect({old}).groups.at(0), false, shouting);
}

TEST_F(DropInspection, AnIdentifierWithoutADotIsNoProofOfOwnership) {
  const fs::path backups = folder("Library/Application Support/MobileSync/Backup");
  // The file name is "Sync" and so cannot match the folder; only the identifier does. Without a
  // dot in it, the match is still treated as one by name and is not preselected.
  const fs::path sync = app("Applications/Sync.app", {{"CFBundleIdentifier", "MobileSync"}});
  const DropReview review = inspect({sync});
  ASSERT_EQ(review.groups.size(), 1u);
  const DropEntry& entry = review.groups[0].entries.at(1);
  // The folder directly under Application Support is offered, not the Backup folder created inside
  // it.
  EXPECT_EQ(entry.item.url, backups.parent_path());
  EXPECT_TRUE(entry.isNameMatchOnly);
  EXPECT_FALSE(entry.isPreselected) << "all phone backups are not this app's to take";
  EXPECT_EQ(review.preselectedURLs(), std::set<fs::path>{sync});
}

TEST_F(DropInspection, EveryReviewHasAFreshVersion4Id) {
  // The third block must start with 4, the version, and the fourth with 8, 9, a or b, which mark
  // the variant. regex_match has to cover the whole id, so extra characters fail as well.
  const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  // Even an empty drop gets an id, and two equal drops get different ones, so a review can be told
  // from an earlier one with the same content.
  const DropReview first = inspect({});
  const DropReview second = inspect({});
  EXPECT_TRUE(std::regex_match(first.id, uuid)) << first.id;
  EXPECT_TRUE(std::regex_match(second.id, uuid)) << second.id;
  EXPECT_NE(first.id, second.id);
  EXPECT_THAT(first.groups, IsEmpty());
  EXPECT_THAT(first.rejected, IsEmpty());
}

}  // namespace
}  // namespace tidemark
