// SPDX-License-Identifier: GPL-3.0-or-later
#include "removal/launchers/linux_app_inspector.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "removal/bundles/bundle_inspector.h"
#include "removal/drop_inspector.h"
#include "rules/home_layout.h"
#include "support/appimage_file.h"
#include "support/linux_apps_home.h"
#include "support/temp_home.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using Reason = RejectedDrop::Reason;

// An entry as the review shows it: where, ticked, and why not.
struct Row {
  fs::path url;
  bool ticked;
  // The defaults let a plain row be written as {url, ticked}. The two extra facts are spelled out
  // only where a test expects them, and equality still compares all four fields.
  bool nameOnly = false;
  std::optional<std::string> flatpak = std::nullopt;
  bool operator==(const Row&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Row. Without it a failed match would print the raw bytes of the struct.
void PrintTo(const Row& row, std::ostream* os) {
  *os << row.url << (row.ticked ? " ticked" : " unticked") << (row.nameOnly ? " by name" : "")
      << (row.flatpak ? " uninstalls " + *row.flatpak : "");
}

// The entries keep the order of the group, so ElementsAre on the result checks the order of the
// review as well as its content.
std::vector<Row> rows(const DropGroup& group) {
  std::vector<Row> result;
  for (const DropEntry& entry : group.entries) {
    result.push_back({entry.item.url, entry.isPreselected, entry.isNameMatchOnly, entry.uninstallsFlatpak});
  }
  return result;
}

class LinuxAppReview : public ::testing::Test {
 protected:
  // Builds a new inspector on each call from the fixture's current paths. The system root, the
  // Flatpak and snap folders and the search path all point into the fixture, so apps installed on
  // the machine running the tests are not looked for there.
  DropInspector inspector(const std::string& locale = "") const {
    auto apps = std::make_shared<LinuxAppInspector>();
    apps->home = fixture.home();
    apps->safety = layout.safety;
    apps->dataFolders = fixture.dataFolders();
    apps->systemRoot = fixture.system();
    apps->systemFlatpaks = fixture.system() / "var/lib/flatpak";
    apps->snapLaunchers = fixture.system() / "var/lib/snapd/desktop/applications";
    apps->searchPath = fixture.bin().string();
    apps->locale = locale;
    // A Linux home's roads, as the model has them.
    auto bundles = std::make_shared<BundleInspector>(fixture.home(), std::nullopt, true);
    return {fixture.home(), layout.safety, {std::move(apps), std::move(bundles)}};
  }
  // A new inspector serves each call, so a test may change files between two calls and compare the
  // two reviews.
  DropReview inspect(const std::vector<fs::path>& urls) const { return inspector().inspect(urls); }
  fs::path home(const std::string& relative) const { return fixture.home() / relative; }

  // The order of these members matters: they are initialised as declared, the fixture needs the
  // path of root, and the layout needs the home of the fixture. They are destroyed in reverse, so
  // the temporary folder goes last.
  test::TempDir root;
  test::LinuxAppsHome fixture{root.path()};
  // The lookup answers nullopt for every name it is asked, so no value from the real environment
  // can enter the layout through it.
  HomeLayout layout =
      HomeLayout::linuxDesktop(fixture.home(), [](const char*) { return std::optional<std::string>(); });
};

TEST_F(LinuxAppReview, UserLauncherGoesWithWhatItsIdAndNamesFind) {
  const DropReview review = inspect({fixture.notesLauncher()});
  ASSERT_EQ(review.groups.size(), 1u);
  const DropGroup& notes = review.groups[0];
  EXPECT_EQ(notes.title, "Notes");
  EXPECT_EQ(notes.icon, "notes");
  EXPECT_EQ(notes.appURL, fixture.notesLauncher());
  EXPECT_EQ(notes.bundleID, "notes");
  // The launcher's id (dotted or not) is exact; its Exec name is only a name.
  EXPECT_THAT(rows(notes), ElementsAre(Row{fixture.notesLauncher(), true}, Row{home(".config/notes"), true},
                                       Row{home(".cache/notes-app"), false, true}));
  EXPECT_THAT(review.rejected, IsEmpty());
  // The same launcher read under a German locale gives its translated name. The empty default
  // locale used by inspect() gives the untranslated "Notes".
  EXPECT_EQ(inspector("de_DE.UTF-8").inspect({fixture.notesLauncher()}).groups[0].title, "Notizen");
}

// An app unpacked in the home (a tarball's ~/Telegram/Telegram): its
// launcher goes, the program stays, and so does the login in its data
// until the user ticks it. Once the program is gone its data is a leftover.
TEST_F(LinuxAppReview, LauncherOfAProgramThatStaysLeavesItsDataUnticked) {
  const fs::path program = home("Telegram/Telegram");
  test::makeFile(program, 4096);
  // owner_all includes the execute bit, which a program unpacked from a tarball would have too.
  fs::permissions(program, fs::perms::owner_all);
  const fs::path launcher = home(".local/share/applications/telegramdesktop.desktop");
  // Exec carries arguments after the path. The review has to cut off "-- %u", because programStays
  // is compared with the bare program path below.
  test::writeText(launcher, "[Desktop Entry]\nType=Application\nName=Telegram Desktop\nExec=" + program.string() +
                                " -- %u\nStartupWMClass=TelegramDesktop\n");
  test::makeFile(home(".local/share/TelegramDesktop/tdata/key_datas"), 4096);

  DropReview review = inspect({launcher});
  ASSERT_EQ(review.groups.size(), 1u);
  // The folder's row is not marked as a name match although its case differs from the launcher's
  // file name: telegramdesktop finds TelegramDesktop as an id, with case ignored. It is unticked
  // because the program stays, not because the match is weak.
  EXPECT_THAT(rows(review.groups[0]),
              ElementsAre(Row{launcher, true}, Row{home(".local/share/TelegramDesktop"), false}));
  // The launcher's own entry carries the program too, although it is ticked. So programStays tells
  // of the app as a whole and does not by itself decide the tick.
  for (const DropEntry& entry : review.groups[0].entries) EXPECT_EQ(entry.programStays, program) << entry.item.url;

  // Only the program goes; the launcher and the data stay on disk. The change of the data row from
  // unticked to ticked therefore comes from the missing program alone.
  fs::remove_all(home("Telegram"));
  review = inspect({launcher});
  ASSERT_EQ(review.groups.size(), 1u);
  EXPECT_THAT(rows(review.groups[0]),
              ElementsAre(Row{launcher, true}, Row{home(".local/share/TelegramDesktop"), true}));
  for (const DropEntry& entry : review.groups[0].entries) EXPECT_EQ(entry.programStays, std::nullopt);
}

TEST_F(LinuxAppReview, AppImageGoesWithItsIntegrationLauncherAndIcon) {
  // One list serves both inspections below, since dropping the AppImage alone or together with its
  // launcher has to lead to the same entries.
  const std::vector<Row> expected = {Row{fixture.zapAppImage(), true}, Row{fixture.zapLauncher(), true},
                                     Row{fixture.zapIcon(), true}, Row{home(".config/Zap"), false, true}};
  const DropReview review = inspect({fixture.zapAppImage()});
  ASSERT_EQ(review.groups.size(), 1u);
  EXPECT_EQ(review.groups[0].title, "Zap");
  EXPECT_EQ(review.groups[0].icon, "appimagekit_1234_zap");
  EXPECT_THAT(rows(review.groups[0]), ElementsAreArray(expected));
  // Its launcher stands for it too, and both together are one app.
  const DropReview both = inspect({fixture.zapLauncher(), fixture.zapAppImage()});
  ASSERT_EQ(both.groups.size(), 1u);
  // The launcher was dropped first, yet the AppImage still heads the rows. The order within a
  // group comes from the app, not from the order of the drop.
  EXPECT_THAT(rows(both.groups[0]), ElementsAreArray(expected));
}

// An AppImage nothing integrated: its file name without version and
// architecture finds its folders, the names its own launcher gives (read
// from its image, never by running it) find more. Names only: unticked.
TEST_F(LinuxAppReview, AppImageFindsTheFoldersOfTheNamesItGoesBy) {
  const fs::path appImage = home("Downloads/Zettel-2.1-x86_64.AppImage");
  test::makeFile(home(".config/Zettel/settings.json"), 4096);
  test::makeFile(home(".cache/zettel/index"), 4096);
  test::makeFile(home(".local/share/zettel-notes/vault.db"), 4096);
  // A near miss: the version is cut from the file name before the search, so a folder that still
  // bears the version is not found and appears in none of the lists below.
  test::makeFile(home(".config/Zettel-2.1/x"), 4096);
  // "Zettel-2.1-x86_64" shrinks to "Zettel", which finds .config/Zettel and, with case ignored,
  // .cache/zettel. The zettel-notes folder is absent because the file name says nothing of it.
  const std::vector<Row> byFileName = {Row{appImage, true}, Row{home(".config/Zettel"), false, true},
                                       Row{home(".cache/zettel"), false, true}};
  // Sets up the app inspector directly instead of through inspector(), because the path of
  // unsquashfs has to vary from call to call.
  const auto reviewed = [&](const fs::path& unsquashfs) {
    LinuxAppInspector apps;
    apps.home = fixture.home();
    apps.safety = layout.safety;
    apps.dataFolders = fixture.dataFolders();
    apps.systemRoot = fixture.system();
    apps.systemFlatpaks = fixture.system() / "var/lib/flatpak";
    apps.searchPath = fixture.bin().string();
    apps.unsquashfs = unsquashfs;
    const auto outcomes = apps.inspect({appImage});
    EXPECT_EQ(outcomes.size(), 1u);
    // A missing outcome, or one without a group, becomes an empty list. The comparison at the call
    // then fails with a readable message instead of dereferencing nothing.
    return outcomes.empty() || !outcomes[0] || !outcomes[0]->group ? std::vector<Row>{} : rows(*outcomes[0]->group);
  };

  // A shell script under an AppImage's name holds no image to read, so the file name is the only
  // source of names even when unsquashfs is found.
  test::writeText(appImage, "#!/bin/sh\n");
  fs::permissions(appImage, fs::perms::owner_all);
  EXPECT_THAT(reviewed(findUnsquashfs("")), ElementsAreArray(byFileName));

  // The tools are checked first, and the image is written only if they are there. A skip ends the
  // test here, but the file name check above has already run and still counts.
  if (!test::canReadAppImages() || !test::writeAppImage(appImage, "zettel.desktop",
                                                        "[Desktop Entry]\nType=Application\nName=Zettel\nExec=zettel\n"
                                                        "StartupWMClass=zettel-notes\n",
                                                        true)) {
    GTEST_SKIP() << "squashfs-tools is not installed";
  }
  // The file is a real image now, but with an empty tool path its launcher is not read, so the
  // result falls back to the names from the file name.
  EXPECT_THAT(reviewed(fs::path()), ElementsAreArray(byFileName));
  // The launcher in the image gives StartupWMClass=zettel-notes, which adds the third folder. It
  // stands between the other two because the places are searched as .config, .local/share, .cache.
  EXPECT_THAT(reviewed(findUnsquashfs("")), ElementsAre(Row{appImage, true}, Row{home(".config/Zettel"), false, true},
                                                        Row{home(".local/share/zettel-notes"), false, true},
                                                        Row{home(".cache/zettel"), false, true}));
}

TEST_F(LinuxAppReview, UserFlatpakIsUninstalledOnlyWhenTicked) {
  // The launcher and the installation folder are two ways to name the same app, so both have to
  // give the same title, id and rows.
  for (const fs::path& input : {fixture.paintLauncher(), fixture.paintFolder()}) {
    const DropReview review = inspect({input});
    ASSERT_EQ(review.groups.size(), 1u) << input;
    EXPECT_EQ(review.groups[0].title, "Paint");
    EXPECT_EQ(review.groups[0].bundleID, "org.example.Paint");
    // Only the installation folder carries the id to uninstall. The data folder is an entry of its
    // own, found by id and not by name, and both start unticked.
    EXPECT_THAT(rows(review.groups[0]), ElementsAre(Row{fixture.paintFolder(), false, false, "org.example.Paint"},
                                                    Row{home(".var/app/org.example.Paint"), false}))
        << input;
  }
}

TEST_F(LinuxAppReview, SystemInstallsAreRefusedWithTheCommandTheirLeftoversOffered) {
  const DropReview review = inspect({fixture.gimpLauncher(), fixture.chatLauncher(), fixture.firefoxLauncher()});
  // The refusals keep the order of the drop. Each one pairs the launcher with the reason and the
  // command for that kind of package.
  EXPECT_THAT(review.rejected,
              ElementsAre(RejectedDrop{fixture.gimpLauncher(), Reason::debianPackage, "sudo apt remove gimp"},
                          RejectedDrop{fixture.chatLauncher(), Reason::systemFlatpak,
                                       "flatpak uninstall --system org.example.Chat"},
                          RejectedDrop{fixture.firefoxLauncher(), Reason::snap, "sudo snap remove firefox"}));
  // The snap left nothing in this home, so it has no group. The apps stay
  // installed until the command runs, so their folders start unticked.
  ASSERT_EQ(review.groups.size(), 2u);
  EXPECT_EQ(review.groups[0].title, "GNU Image Manipulation Program");
  EXPECT_THAT(rows(review.groups[0]), ElementsAre(Row{home(".config/gimp"), false}));
  EXPECT_THAT(rows(review.groups[1]), ElementsAre(Row{home(".var/app/org.example.Chat"), false}));
  // The leftover entry points back to the launcher that stays installed, which is the copy that
  // still uses the folder.
  EXPECT_EQ(review.groups[0].entries[0].otherCopy, fixture.gimpLauncher());
}

TEST_F(LinuxAppReview, FolderAnotherInstalledAppSharesIsNeverOffered) {
  const DropReview review = inspect({fixture.writerLauncher()});
  ASSERT_EQ(review.groups.size(), 1u);
  EXPECT_THAT(rows(review.groups[0]), ElementsAre(Row{fixture.writerLauncher(), true}));
  // Once the other one is gone too, the folder is the writer's alone.
  fs::remove(home(".local/share/applications/suite-calc.desktop"));
  // The folder is offered now, but unticked, because it matches only by name. Losing the other
  // claim makes it available and does not make the match any stronger.
  EXPECT_THAT(rows(inspect({fixture.writerLauncher()}).groups[0]),
              ElementsAre(Row{fixture.writerLauncher(), true}, Row{home(".config/suite"), false, true}));
}

TEST_F(LinuxAppReview, UserLauncherHidingSystemOneLeavesTheAppsFolders) {
  // The user's copy of the system's launcher: removing it leaves GIMP installed.
  const fs::path copy = home(".local/share/applications/gimp.desktop");
  // The copy keeps the file name gimp.desktop and so the same launcher id, which is what makes it
  // hide the system's launcher.
  fs::copy_file(fixture.gimpLauncher(), copy);
  const DropReview review = inspect({copy});
  ASSERT_EQ(review.groups.size(), 1u);
  // .config/gimp is missing from the rows, although the test of system installs sees it offered
  // when the system launcher itself is dropped.
  EXPECT_THAT(rows(review.groups[0]), ElementsAre(Row{copy, true}));
}

TEST_F(LinuxAppReview, OtherLaunchersAndFilesStayLooseItems) {
  const fs::path link = home("Documents/site.desktop");
  test::writeText(link, "[Desktop Entry]\nType=Link\nURL=https://example.org\n");
  const fs::path text = home("Documents/notes.txt");
  test::writeText(text, "x");
  // The first launcher has Type=Link, so it is no application and is treated like the text file.
  // The third path, which this test does not create, gives no row.
  const DropReview review = inspect({link, text, home(".local/share/flatpak/app/org.example.Gone")});
  ASSERT_EQ(review.groups.size(), 1u);
  EXPECT_EQ(review.groups[0].id, DropGroup::kFilesID);
  EXPECT_THAT(rows(review.groups[0]), ElementsAre(Row{link, true}, Row{text, true}));
}

}  // namespace
}  // namespace tidemark
