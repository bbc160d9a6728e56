// SPDX-License-Identifier: GPL-3.0-or-later
#include "removal/bundles/app_leftover_finder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/temp_home.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;
using Leftover = AppLeftoverFinder::Leftover;

// Builds a small Library tree in a temporary home, runs the finder on it and compares the list it
// returns. Each result pairs a path with a flag that is true when only a name speaks for the
// match, not the identifier. Places found by identifier come first, then launch agents, group
// containers and last the places found by name, so most tests compare the order too. Many of them
// also create near misses, which must stay out of the result.
constexpr const char* kID = "com.example.editor";

// The helpers create an entry and return its full path, so the same value serves as setup and as
// expectation. GoogleTest makes a new fixture object for each test, and so each starts with its
// own home.
class LeftoverFinder : public ::testing::Test {
 protected:
  fs::path folder(const std::string& relative) {
    fs::create_directories(home / relative);
    return home / relative;
  }
  fs::path file(const std::string& relative) {
    test::makeFile(home / relative);
    return home / relative;
  }
  // A new finder is made on each call, so a test may create entries between two searches.
  std::vector<Leftover> find(const std::string& bundleID, const std::vector<std::string>& names = {}) const {
    return AppLeftoverFinder{home.path()}.findLeftovers(bundleID, names);
  }

  TempDir home;
};

TEST_F(LeftoverFinder, UnsafeIdentifierFindsNothing) {
  // These folders really exist, so an identifier pasted into a path unchecked would find them:
  // "a/b" leads into a subfolder, and ".." leads up out of Caches. The Editor folder shows that a
  // refused identifier also stops the search by name.
  folder("Library/Caches/a/b");
  folder("Library/Caches/.hidden");
  folder("Library/Logs/Editor");
  for (const char* id : {"", "a/b", ".hidden", ".."}) {
    EXPECT_THAT(find(id, {"Editor"}), IsEmpty()) << '"' << id << '"';
  }
}

TEST_F(LeftoverFinder, EveryIdentifierPlaceInOrder) {
  const std::vector<fs::path> places = {
      folder("Library/Application Support/com.example.editor"),
      folder("Library/Application Scripts/com.example.editor"),
      folder("Library/Caches/com.example.editor"),
      folder("Library/Containers/com.example.editor"),
      file("Library/Cookies/com.example.editor.binarycookies"),
      folder("Library/HTTPStorages/com.example.editor"),
      file("Library/HTTPStorages/com.example.editor.binarycookies"),
      folder("Library/Logs/com.example.editor"),
      file("Library/Preferences/com.example.editor.plist"),
      folder("Library/Saved Application State/com.example.editor.savedState"),
      folder("Library/WebKit/com.example.editor"),
  };
  // Starts with the identifier but goes on without a point, so it belongs to another app. The size
  // check below would notice it as a twelfth result.
  folder("Library/Caches/com.example.editorial");
  const auto found = find(kID);
  ASSERT_EQ(found.size(), places.size());
  for (std::size_t i = 0; i < places.size(); ++i) {
    EXPECT_EQ(found[i], (Leftover{places[i], false})) << i;
  }
}

TEST_F(LeftoverFinder, OnlyThePreferencesFile) {
  const fs::path plist = file("Library/Preferences/com.example.editor.plist");
  // Preferences are matched by the exact file name, unlike launch agents, where a further part
  // after the identifier is allowed.
  file("Library/Preferences/com.example.editor.other.plist");
  EXPECT_THAT(find(kID, {"Editor"}), ElementsAre(Leftover{plist, false}));
}

TEST_F(LeftoverFinder, PassesRunInOrderAndNameOnlyPlacesAreFlagged) {
  // The entries are created in a different order from the one expected, so the result has to come
  // from the order of the passes.
  const fs::path logs = folder("Library/Logs/Editor");
  const fs::path support = folder("Library/Application Support/Editor");
  const fs::path group = folder("Library/Group Containers/ABCDE12345.com.example.editor");
  const fs::path agent = file("Library/LaunchAgents/com.example.editor.plist");
  const fs::path caches = folder("Library/Caches/com.example.editor");
  EXPECT_THAT(find(kID, {"Editor"}),
              ElementsAre(Leftover{caches, false}, Leftover{agent, false}, Leftover{group, false},
                          Leftover{support, true}, Leftover{logs, true}));
}

// "MobileSync" would otherwise hand every phone backup to one app, and
// "Google" the folders all of a vendor's apps share.
TEST_F(LeftoverFinder, IdentifierWithoutADotFindsOnlyAsANameWould) {
  const fs::path support = folder("Library/Application Support/MobileSync");
  const fs::path plist = file("Library/Preferences/MobileSync.plist");
  const fs::path agent = file("Library/LaunchAgents/MobileSync.helper.plist");
  const fs::path group = folder("Library/Group Containers/ABCDE12345.MobileSync");
  // All four are flagged, even those reached through the identifier. The first is reached by
  // identifier and by name, yet is listed once.
  EXPECT_THAT(find("MobileSync", {"MobileSync"}), ElementsAre(Leftover{support, true}, Leftover{plist, true},
                                                              Leftover{agent, true}, Leftover{group, true}));
}

TEST_F(LeftoverFinder, OnePlacePerKeyWhateverTheLetterCase) {
  // Linux keeps both spellings apart; they still count as one place.
  const fs::path caches = folder("Library/Caches/com.example.editor");
  // Both spellings fold to one key and the first one looked up wins. The upper-case name therefore
  // adds nothing to the identifier's own match, which keeps its false flag, and the folding covers
  // letters such as "Ü" too.
  folder("Library/Caches/COM.EXAMPLE.EDITOR");
  const fs::path support = folder("Library/Application Support/Über Editor");
  folder("Library/Application Support/über editor");
  EXPECT_THAT(find(kID, {"COM.EXAMPLE.EDITOR", "Über Editor", "über editor", "Über Editor"}),
              ElementsAre(Leftover{caches, false}, Leftover{support, true}));
}

TEST_F(LeftoverFinder, ShortAndUnsafeNamesAreSkipped) {
  struct Case {
    const char* name;
    bool used;
  };
  // A name needs at least four characters as a reader counts them. Three accented letters are too
  // few although they have six code points, while four Japanese characters are enough. A leading
  // dot or a slash rules a name out at any length.
  const Case cases[] = {
      {"abc", false},
      {"abcd", true},
      {"e\u0301e\u0301e\u0301", false},  // three user-perceived characters, six code points
      {"日本語の", true},
      {"....", false},
      {".Editor", false},
      {"a/bcd", false},
  };
  for (const auto& c : cases) {
    // The folder is created for refused names as well, so an empty result means that the name was
    // skipped and not that nothing was there.
    const fs::path place = folder(std::string("Library/Caches/") + c.name);
    const auto found = find(kID, {c.name});
    if (c.used) {
      EXPECT_THAT(found, ElementsAre(Leftover{place, true})) << c.name;
    } else {
      EXPECT_THAT(found, IsEmpty()) << c.name;
    }
  }
}

TEST_F(LeftoverFinder, LaunchAgentsMatchTheIdentifierAndAPoint) {
  const fs::path plist = file("Library/LaunchAgents/com.example.editor.plist");
  const fs::path helper = file("Library/LaunchAgents/com.example.editor.agent.plist");
  // The near misses: no point after the identifier, another letter case, and a name that stops
  // before the identifier is complete. Letter case counts here, unlike in the places above.
  file("Library/LaunchAgents/com.example.editoragent.plist");
  file("Library/LaunchAgents/com.example.Editor.plist");
  file("Library/LaunchAgents/com.example.plist");
  EXPECT_THAT(find(kID), UnorderedElementsAre(Leftover{plist, false}, Leftover{helper, false}));
}

TEST_F(LeftoverFinder, GroupContainersNeedATeamPrefix) {
  // The prefix is ten capital letters or digits and a point, with the exact identifier after it.
  // The others fail by lower case, by having nine characters, by a word in place of the prefix,
  // and by an extra part at the end.
  const fs::path group = folder("Library/Group Containers/ABCDE12345.com.example.editor");
  folder("Library/Group Containers/abcde12345.com.example.editor");
  folder("Library/Group Containers/ABCDE1234.com.example.editor");
  folder("Library/Group Containers/group.com.example.editor");
  folder("Library/Group Containers/ABCDE12345.com.example.editor.helper");
  EXPECT_THAT(find(kID), ElementsAre(Leftover{group, false}));
}

TEST_F(LeftoverFinder, MissingListedFoldersStillLeaveTheOtherPasses) {
  const fs::path caches = folder("Library/Caches/com.example.editor");
  const fs::path logs = folder("Library/Logs/Editor");
  // A file where a listed folder should be cannot be listed either.
  file("Library/Group Containers");
  // LaunchAgents does not exist and Group Containers is a file. Both passes come back empty
  // without ending the search, so the matches before and after them are still found.
  EXPECT_THAT(find(kID, {"Editor"}), ElementsAre(Leftover{caches, false}, Leftover{logs, true}));
}

TEST_F(LeftoverFinder, ExistenceFollowsLinks) {
  // A link to nowhere counts as absent. The second link leads to a real folder and is reported
  // under its own path, not that of its target.
  test::makeLink(home / "Library/Caches/com.example.editor", home / "nowhere");
  fs::create_directories(home / "elsewhere");
  const fs::path linked = home / "Library/Logs/com.example.editor";
  test::makeLink(linked, home / "elsewhere");
  EXPECT_THAT(find(kID), ElementsAre(Leftover{linked, false}));
}

}  // namespace
}  // namespace tidemark
