// SPDX-License-Identifier: GPL-3.0-or-later
// The home screen: what a user sees for the disk, the Trash and access, and
// what its buttons and Return do.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QDesktopServices>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>

#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <unistd.h>

#include "clean/history.h"
#include "format/byte_count.h"
#include "model/category_text.h"
#include "model/held_cleaner_calls.h"
#include "model/model_fixture.h"
#include "model/settings_links.h"
#include "model/stored_settings.h"
#include "support/frozen_folder.h"
#include "ui/kit/default_action.h"
#include "ui/kit/disk_ring_view.h"
#include "ui/kit/failure_list.h"
#include "ui/kit/icon_label.h"
#include "ui/kit/style.h"
#include "ui/kit/window_fit.h"
#include "ui/screens/content_view.h"
#include "ui/screens/home/home_view.h"
#include "ui/shell/main_window.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;
using Phase = AppModel::Phase;

// Widgets are looked up by object name, so these checks survive a change of layout but not a
// renamed widget. Tests set `disk`, `access` and `layout`-like fixture fields first, then build
// the model and show the screen.
class HomeViewTest : public test::ModelTest {
 protected:
  // The search goes through all descendants and gives null when no child has both this name and
  // type T. Callers that dereference the result rely on the widget being there.
  template <typename T = QWidget>
  static T* find(const QWidget& root, const char* name) {
    return root.findChild<T*>(QString::fromLatin1(name));
  }
  // A missing widget counts as hidden, so a screen may either hide a part or not create it.
  // Visibility is taken relative to the view, so the answer does not depend on the window itself
  // being on screen.
  static bool shown(const QWidget& view, const char* name) {
    const QWidget* widget = find(view, name);
    return widget && widget->isVisibleTo(&view);
  }
  // Several panels use the same label names, such as "title" and "message", so the search starts
  // inside the named panel. Both the panel and the label must exist.
  static std::string text(const QWidget& view, const char* panel, const char* label) {
    return find<QLabel>(*find(view, panel), label)->text().toStdString();
  }
  // Tries a label first and otherwise takes the widget for a button. The name must belong to one
  // of the two, since the last cast is dereferenced unchecked.
  static std::string text(const QWidget& view, const char* label) {
    const auto* widget = find(view, label);
    if (const auto* l = qobject_cast<const QLabel*>(widget)) return l->text().toStdString();
    return qobject_cast<const QAbstractButton*>(widget)->text().toStdString();
  }

  // A report whose one trashed copy lies in the Trash under `name`.
  void trashFromEarlierCleanup(const std::string& name, std::int64_t size) {
    // The copy has to exist on disk to count as still in the Trash. The file holds one byte
    // whatever `size` says: the reminder shows the size from the report, so 2'500'000 reads as 2.5
    // MB without writing that much.
    const fs::path copy = home() / ".Trash" / name;
    test::writeText(copy, "x");
    CleanupReport report;
    report.trashed.push_back({(home() / "Documents" / name).string(), copy.string(), size});
    // A failed ASSERT leaves only this helper, not the test that called it. The tests write the
    // history before they make the model and show the screen.
    ASSERT_TRUE(appendToHistory(report, dir / "history.json"));
  }

  // The screen as the window shows it: active, so Return reaches it.
  std::unique_ptr<HomeView> showHome(AppModel& model) {
    auto view = std::make_unique<HomeView>(model, true);
    view->resize(680, 600);
    view->show();
    view->activateWindow();
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
    // function must return the view.
    EXPECT_TRUE(QTest::qWaitForWindowActive(view.get()));
    return view;
  }
};

// One state of the home screen and the texts it must lead to. The null pointers matter: they say
// that the line or banner must not be shown at all.
struct HomeCase {
  const char* name;
  // The total comes first, then what is available; the screen shows the difference as used. No
  // value means that the disk could not be measured.
  std::optional<DiskSpace> disk;
  // With 0 the copy is still in the Trash and still listed, but there are no bytes to win back, so
  // no reminder is expected.
  std::int64_t trashBytes;  // of the one copy an earlier cleanup left in the Trash
  bool access;
  const char* usage;     // null: no usage line
  const char* reminder;  // null: no Trash reminder
};

class HomeStates : public HomeViewTest, public ::testing::WithParamInterface<HomeCase> {};

TEST_P(HomeStates, ShowTheirParts) {
  const HomeCase& c = GetParam();
  // The state is set up before the model is made and the screen shown, so the first showing
  // already has to be right.
  disk = c.disk;
  access = c.access;
  trashFromEarlierCleanup("kept", c.trashBytes);
  auto model = makeModel();
  auto view = showHome(*model);
  // Showing the screen reloads the Trash list.
  ASSERT_TRUE(QTest::qWaitFor([&] { return model->itemsStillInTrash().size() == 1; }, 5000));

  EXPECT_TRUE(shown(*view, "diskRingView"));
  EXPECT_EQ(find(*view, "diskRingView")->size(), QSize(210, 210));
  // The ring gets the raw figures, even none or an available amount above the total; only the text
  // line is hidden or limited.
  EXPECT_EQ(find<DiskRingView>(*view, "diskRingView")->disk(), c.disk);
  EXPECT_EQ(shown(*view, "usageLabel"), c.usage != nullptr);
  if (c.usage) {
    EXPECT_EQ(text(*view, "usageLabel"), c.usage);
  }
  EXPECT_EQ(text(*view, "scanButton"), "Scan");
  EXPECT_EQ(text(*view, "promiseLabel"), "Scanning only looks. Nothing is removed without your approval.");

  // Checked only after the wait above for the one listed item. Before that, an absent banner could
  // just mean that the Trash list had not loaded yet.
  EXPECT_EQ(shown(*view, "trashReminderBanner"), c.reminder != nullptr);
  if (c.reminder) {
    EXPECT_EQ(text(*view, "trashReminderBanner", "title"), c.reminder);
    EXPECT_EQ(text(*view, "trashReminderBanner", "message"),
              "Files cleaned up earlier still take up space until they are removed from the Trash.");
    EXPECT_EQ(text(*view, "removeFromTrashButton"), "Remove from Trash");
  }

  EXPECT_TRUE(shown(*view, "dropZoneCard"));
  EXPECT_EQ(text(*view, "dropZoneCard", "title"), "Remove an app or a file");
  EXPECT_EQ(text(*view, "dropZoneCard", "message"),
            "Drag it into this window. For apps, the files they left behind are found too.");
  EXPECT_EQ(text(*view, "chooseButton"), "Choose…");

  EXPECT_EQ(shown(*view, "limitedModeBanner"), !c.access);
  if (!c.access) {
    EXPECT_EQ(text(*view, "limitedModeBanner", "title"), "Limited mode");
    EXPECT_EQ(text(*view, "limitedModeBanner", "message"), "Some folders can't be checked without Full Disk Access.");
    EXPECT_EQ(text(*view, "grantAccessButton"), "Grant Access");
  }
}

// Used is total less available, in decimal units: 500 GB - 380 GB = 120 GB, and 1000 - 400 = 600
// bytes of 1 KB. 100 GB - 200 GB would be negative and is shown as zero.
const HomeCase kHomeCases[] = {
    {"AllWell", DiskSpace{500'000'000'000, 380'000'000'000}, 0, true, "120 GB of 500 GB used", nullptr},
    {"OneByteInTheTrash", DiskSpace{500'000'000'000, 380'000'000'000}, 1, true, "120 GB of 500 GB used",
     "1 byte is waiting in the Trash"},
    {"NoDiskFigures", std::nullopt, 2'500'000, true, nullptr, "2.5 MB is waiting in the Trash"},
    {"MoreAvailableThanTotal", DiskSpace{100'000'000'000, 200'000'000'000}, 0, true, "Zero KB of 100 GB used", nullptr},
    {"NoAccess", DiskSpace{1000, 400}, 0, false, "600 bytes of 1 KB used", nullptr},
};
// The case name becomes part of the test name, so it must be unique and made of letters and
// digits, without spaces.
INSTANTIATE_TEST_SUITE_P(Home, HomeStates, ::testing::ValuesIn(kHomeCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(HomeViewTest, FollowsTheModelWhileShown) {
  // With no fixed answer, access depends on whether TCC.db can be read in the fixture's folder. It
  // is not there yet, so the screen starts in limited mode.
  access.reset();  // probe the file
  auto model = makeModel();
  auto view = showHome(*model);
  EXPECT_TRUE(shown(*view, "limitedModeBanner"));
  EXPECT_EQ(text(*view, "usageLabel"), "600 bytes of 1 KB used");

  // An empty file is enough to count as access, as the expectations below show.
  test::writeText(dir / "TCC.db", "");
  disk = DiskSpace{2'000'000, 500'000};
  // Stands in for the user coming back from another program. The checks follow without a wait, so
  // the model and the screen must both be up to date when this call returns.
  model->applicationBecameActive();
  EXPECT_FALSE(shown(*view, "limitedModeBanner"));
  EXPECT_EQ(text(*view, "usageLabel"), "1.5 MB of 2 MB used");

  // Showing the screen again measures again.
  view->hide();
  // Changed while the view is hidden and without telling the model, so only the showing itself can
  // make the usage line go away.
  disk.reset();
  view->show();
  EXPECT_FALSE(shown(*view, "usageLabel"));
}

// The window grows to show every panel where the screen has room, and gives
// the height back when a panel goes away; it may always be made as small as
// 680 by 600, where the screen scrolls.
TEST_F(HomeViewTest, TheWindowMakesRoomForEveryPanelAndGivesItBack) {
  // A fixed screen area makes the room to grow independent of the machine that runs the test. It
  // is an override outside the window, so it is taken back at the end.
  setAvailableAreaForTests(QRect(0, 0, 1920, 1080));
  access.reset();  // probe the file
  // The test starts with access, so that the limited mode banner is a panel that can appear later
  // and go away again.
  test::writeText(dir / "TCC.db", "");
  trashFromEarlierCleanup("kept", 5000);
  auto model = makeModel();
  QTemporaryDir settingsDir;
  StoredSettings settings{settingsDir.filePath(QStringLiteral("settings.ini"))};
  // With onboarding done, the window opens on the home screen, which the lines below take as the
  // current screen.
  settings.setHasCompletedOnboarding(true);
  MainWindow window({*model, settings, true});
  window.show();
  QWidget& home = *window.content()->currentScreen();
  ASSERT_TRUE(QTest::qWaitFor([&] { return shown(home, "trashReminderBanner"); }, 5000));
  auto* middle = home.findChild<QScrollArea*>();
  // A scroll bar whose maximum is 0 has nowhere to go, which means the whole content fits in the
  // visible part.
  const auto allInView = [&] { return middle->verticalScrollBar()->maximum() == 0; };
  ASSERT_TRUE(QTest::qWaitFor(allInView, 2000));
  // Taken only once everything fits with the Trash reminder shown; this is the height the window
  // must come back to.
  const int restingHeight = window.height();

  std::filesystem::remove(dir / "TCC.db");
  model->applicationBecameActive();
  ASSERT_TRUE(shown(home, "limitedModeBanner"));
  // The banner is there at once, but the window grows through later events, hence the wait. Both
  // conditions are needed: the content could also fit without growth, or the window grow too
  // little.
  EXPECT_TRUE(QTest::qWaitFor([&] { return allInView() && window.height() > restingHeight; }, 2000))
      << "grown for the banner";
  const QWidget* ring = find(home, "diskRingView");
  const QWidget* usage = find(home, "usageLabel");
  // QRect::bottom() is the last row inside the rectangle, so one more is taken off to get the gap.
  // A ring at top 10 with height 210 has its bottom at 219; a label at 244 then leaves 244 - 219 -
  // 1 = 24 pixels.
  EXPECT_EQ(usage->geometry().top() - ring->geometry().bottom() - 1, 24);

  test::writeText(dir / "TCC.db", "");
  model->applicationBecameActive();
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.height() == restingHeight; }, 2000))
      << window.height() << " is not back to " << restingHeight;

  // Asks for far less than allowed, so the window stops at its least size. The short wait lets the
  // layout settle before the content is measured.
  window.resize(1, 1);
  QTest::qWait(50);
  EXPECT_EQ(window.content()->size(), QSize(680, 600)) << "the least size holds with every panel";
  setAvailableAreaForTests(std::nullopt);
}

// The panels' surfaces, read off rendered pixels: a tinted fill at its
// opacity, or a dashed outline of 6 on and 4 off.
TEST_F(HomeViewTest, PanelsDrawTheirSurfaces) {
  access = false;
  trashFromEarlierCleanup("kept", 5000);
  auto model = makeModel();
  auto view = showHome(*model);
  ASSERT_TRUE(QTest::qWaitFor([&] { return shown(*view, "trashReminderBanner"); }, 5000));
  // Drawn on nothing, so the surface's own colour and opacity show.
  const auto image = [&](const char* name) {
    QWidget* panel = find(*view, name);
    QImage picture(panel->size(), QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    // DrawChildren alone leaves out the DrawWindowBackground flag, which is on by default. The
    // window's background would otherwise fill the transparent picture and hide the opacity being
    // measured.
    panel->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture;
  };
  const auto expectTint = [](const QColor& pixel, style::Colour tint, double opacity) {
    const QColor wanted = style::colour(tint);
    // A tolerance of 0.01 is about two and a half of the 255 alpha steps. The colour channels get
    // 3 steps, because a colour kept at about 26 of 255 alpha loses precision when it is read
    // back.
    EXPECT_NEAR(pixel.alphaF(), opacity, 0.01);
    EXPECT_NEAR(pixel.red(), wanted.red(), 3);
    EXPECT_NEAR(pixel.blue(), wanted.blue(), 3);
  };
  const QImage trash = image("trashReminderBanner");
  // Five pixels in and halfway down lies left of the panel's content, so the pixel shows bare
  // fill. The limited banner's symbol, for one, starts at 14.
  expectTint(trash.pixelColor(5, trash.height() / 2), style::Colour::accent, 0.1);
  const QImage limited = image("limitedModeBanner");
  expectTint(limited.pixelColor(5, limited.height() / 2), style::Colour::orange, 0.12);
  EXPECT_EQ(find(*find(*view, "limitedModeBanner"), "symbol")->geometry().left(), 14);

  // Along the card's top edge: dashes start every 10 pixels and last 6.
  const QImage card = image("dropZoneCard");
  EXPECT_EQ(card.pixelColor(5, card.height() / 2).alpha(), 0) << "the card is not filled";
  std::vector<int> starts;
  std::vector<int> lengths;
  // Staying 20 pixels away from both ends keeps the corners out of the measurement.
  for (int x = 20; x < card.width() - 20; ++x) {
    // The dashes are drawn at half opacity, about 128 of 255, so 64 splits a drawn pixel from an
    // empty one and settles the half-covered pixels at a dash's ends.
    const bool on = card.pixelColor(x, 0).alpha() > 64;
    // A length of -1 marks a dash that is still open. With pixels on from 30 to 35, x = 30 stores
    // start 30 and length -1, the next five change nothing, and x = 36 closes it with 36 - 30 = 6.
    if (on && (starts.empty() || lengths.back() >= 0)) {
      starts.push_back(x);
      lengths.push_back(-1);
    }
    if (!on && !lengths.empty() && lengths.back() < 0) lengths.back() = x - starts.back();
  }
  // Enough dashes for a fair average. It also guards the lines below, which divide by the count
  // less one and read the second start.
  ASSERT_GE(starts.size(), 20u);
  // The average over the whole edge evens out rounding of single dashes: 31 starts from 30 to 330
  // give 300 / 30 = 10.
  EXPECT_NEAR(double(starts.back() - starts.front()) / double(starts.size() - 1), 10.0, 0.2);
  // The last dash is left out, since the loop may end inside it and leave its length at -1.
  for (std::size_t i = 0; i + 1 < lengths.size(); ++i) EXPECT_NEAR(lengths[i], 6, 1) << i;
  // The second dash is used because the loop may enter the first one partway. Three pixels on is
  // the middle of a dash of 6, away from its soft ends.
  EXPECT_NEAR(card.pixelColor(starts[1] + 3, 0).alphaF(), 0.5, 0.03);
}

TEST_F(HomeViewTest, ReturnOrTheButtonStartsAScan) {
  test::makeFile(home() / "Library/Caches/a/blob", 8192);
  writeRules({rule("caches", "~/Library/Caches")});
  auto model = makeModel();
  {
    // The inner block destroys the first view before the model starts over, so the mouse click
    // below is tested on a fresh screen.
    auto view = showHome(*model);
    focusScreen(view.get());
    EXPECT_EQ(QApplication::focusWidget(), find(*view, "scanButton")) << "the focus starts on Scan";
    QTest::keyClick(view.get(), Qt::Key_Return);
    // Only says that the model has left idle: a scan this small may already be past its first
    // phase.
    EXPECT_NE(model->phase(), Phase::idle);
  }
  ASSERT_TRUE(waitForPhase(*model, Phase::results));
  model->startOver();
  auto view = showHome(*model);
  QTest::mouseClick(find<QPushButton>(*view, "scanButton"), Qt::LeftButton);
  EXPECT_NE(model->phase(), Phase::idle);
  ASSERT_TRUE(waitForPhase(*model, Phase::results));
}

TEST_F(HomeViewTest, ChooseHandsTheChosenItemsToTheModel) {
  test::writeText(home() / "Documents/notes.txt", "notes");
  auto model = makeModel();
  int asked = 0;
  // Replaces the file dialog, which a test could not answer. The counter shows that one click asks
  // once.
  model->setItemChooser([&] {
    ++asked;
    return std::vector<fs::path>{home() / "Documents/notes.txt"};
  });
  auto view = showHome(*model);
  QTest::mouseClick(find<QPushButton>(*view, "chooseButton"), Qt::LeftButton);
  EXPECT_EQ(asked, 1);
  // The review of the chosen items is made in the background, so it has to be waited for.
  ASSERT_TRUE(QTest::qWaitFor([&] { return model->dropReview().has_value(); }, 5000));
  EXPECT_EQ(model->dropReview()->allEntries().size(), 1u);
}

// A home the model refuses is said on the home screen, with its reason.
TEST_F(HomeViewTest, ARefusedHomeSaysWhyNothingCanBeDone) {
  // Two ways to be refused: a folder that exists but is no home, and one that does not exist.
  for (const fs::path& refused : {fs::path("/"), home() / "no such folder"}) {
    AppModelOptions options = modelOptions();
    options.home = refused;
    AppModel model(options);
    auto view = showHome(model);
    const auto* problem = find<IconLabel>(*view, "homeProblem");
    ASSERT_NE(problem, nullptr) << refused;
    EXPECT_TRUE(problem->isVisible());
    // Compares only the beginning, so the label may add more after the model's reason.
    EXPECT_TRUE(problem->text().startsWith(model.homeProblemText())) << problem->text().toStdString();
    EXPECT_FALSE(find(*view, "scanButton")->isEnabled());
  }
  auto model = makeModel();
  // The view is a temporary and is gone at the end of this statement; the pointer is only compared
  // with null, not followed.
  EXPECT_EQ(find<IconLabel>(*showHome(*model), "homeProblem"), nullptr) << "a usable home says nothing";
}

// A catalogue that gives no rules would make a scan call the home tidy: the
// screen says why nothing can be scanned, and Scan and Return do nothing.
TEST_F(HomeViewTest, ABrokenCatalogueSaysWhyNothingCanBeScanned) {
  // The empty text stands for a missing file. The other is well-formed JSON, but its one rule has
  // nothing except an id, so it yields no rules either.
  for (const char* text : {"", "[{\"id\":\"caches\"}]"}) {
    if (*text == '\0') {
      fs::remove(dir / "rules.json");
    } else {
      test::writeText(dir / "rules.json", text);
    }
    auto model = makeModel();
    auto view = showHome(*model);
    const auto* problem = find<IconLabel>(*view, "catalogueProblem");
    ASSERT_NE(problem, nullptr) << text;
    EXPECT_TRUE(problem->isVisible());
    EXPECT_TRUE(problem->text().startsWith(model->catalogueProblemText())) << problem->text().toStdString();
    EXPECT_TRUE(problem->text().contains(QString::fromStdString((dir / "rules.json").string())));
    EXPECT_FALSE(find(*view, "scanButton")->isEnabled());
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_EQ(model->phase(), Phase::idle);
  }
  // A readable catalogue with zero rules is not an error. The problem is tied to a failed load,
  // not to the number of rules.
  writeRules({});
  auto model = makeModel();
  auto view = showHome(*model);
  EXPECT_EQ(find<IconLabel>(*view, "catalogueProblem"), nullptr) << "an empty catalogue is a catalogue";
  EXPECT_TRUE(find(*view, "scanButton")->isEnabled());
}

// A focused button answers Return itself; the screen's default does not.
TEST_F(HomeViewTest, ReturnOnAFocusedChooseChoosesRatherThanScans) {
  auto model = makeModel();
  int asked = 0;
  model->setItemChooser([&] {
    ++asked;
    // Choosing nothing is enough here; the test only needs to know which button answered the key.
    return std::vector<fs::path>{};
  });
  auto view = showHome(*model);
  auto* choose = find<QPushButton>(*view, "chooseButton");
  choose->setFocus();
  // The key goes to the button itself, as it would with the focus there. If it were also passed on
  // to the screen, the phase would leave idle.
  QTest::keyClick(choose, Qt::Key_Return);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(model->phase(), Phase::idle);
}

// Receives the links the program asks the desktop to open.
class LinkCatcher : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> opened;
 public slots:
  // Must stay a slot with this name, since the URL handler is registered by the text "open" and
  // looked up at run time.
  void open(const QUrl& url) { opened.push_back(url); }
};

TEST_F(HomeViewTest, GrantAccessOpensTheFullDiskAccessSettings) {
  access = false;
  auto model = makeModel();
  auto view = showHome(*model);
  LinkCatcher catcher;
  const QString scheme = QUrl(QString::fromLatin1(kFullDiskAccessSettingsLink)).scheme();
  // From here on links of this scheme go to the catcher, so the test does not open anything on the
  // desktop.
  QDesktopServices::setUrlHandler(scheme, &catcher, "open");
  QTest::mouseClick(find<QPushButton>(*view, "grantAccessButton"), Qt::LeftButton);
  // Taken back before the ASSERT, which could leave the test early and keep a handler that points
  // to a destroyed catcher.
  QDesktopServices::unsetUrlHandler(scheme);
  ASSERT_EQ(catcher.opened.size(), 1);
  EXPECT_EQ(catcher.opened[0].toString(), QString::fromLatin1(kFullDiskAccessSettingsLink));
}

// Items an earlier cleanup moved to the Trash, beside the user's own.
class TrashReminderTest : public HomeViewTest {
 protected:
  // Runs a real scan and cleanup, so the history and the Trash are filled by the program itself.
  // Folders a and b go to the Trash; what is added afterwards, one item in the Trash and one in
  // the caches, must survive a removal.
  void SetUp() override {
    test::makeFile(home() / "Library/Caches/a/x", 8192);
    test::makeFile(home() / "Library/Caches/b/y", 4096);
    writeRules({rule("caches", "~/Library/Caches")});
    // Has to come before makeModel(), so that the model's cleaner calls go through the object that
    // can hold them.
    cleanerCalls = held;
    model = makeModel();
    model->startScan();
    ASSERT_TRUE(waitForPhase(*model, Phase::results));
    model->cleanSelection();
    ASSERT_TRUE(waitForPhase(*model, Phase::summary));
    model->startOver();
    test::makeFile(home() / ".Trash/mine/z", 4096);
    test::makeFile(home() / "Library/Caches/c/new", 4096);
    view = showHome(*model);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(*view, "trashReminderBanner"); }, 5000));
    listed = model->itemsStillInTrash();
    ASSERT_EQ(listed.size(), 2u);
  }

  // A failed check must not leave the model waiting for a held removal.
  void TearDown() override { held->releaseAll(); }

  // The click returns while the box is still open, so the test can go on to use it. Gives null if
  // no box came up.
  QMessageBox* askToDelete() {
    QTest::mouseClick(find<QPushButton>(*view, "removeFromTrashButton"), Qt::LeftButton);
    return find<QMessageBox>(*view, "confirmationDialog");
  }

  // True only while each listed copy is still on disk. An empty list would also give true, which
  // is why SetUp insists on two entries.
  bool listedStillInTrash() const {
    for (const auto& entry : listed)
      if (!fs::exists(*entry.trashedPath)) return false;
    return true;
  }

  std::shared_ptr<test::HeldCleanerCalls> held = std::make_shared<test::HeldCleanerCalls>();
  std::unique_ptr<AppModel> model;
  // Declared after the model it refers to, so it is destroyed first.
  std::unique_ptr<HomeView> view;
  std::vector<CleanupLogEntry> listed;
};

TEST_F(TrashReminderTest, AsksFirstAndCancelIsTheDefault) {
  // A QPointer turns null when the box is deleted, which is how the tests see that it has closed.
  QPointer<QMessageBox> box = askToDelete();
  ASSERT_TRUE(box);
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(box->windowModality(), Qt::WindowModal);
  EXPECT_EQ(box->text().toStdString(), "Delete these items permanently?");
  EXPECT_EQ(box->informativeText(), "Only files that " + appDisplayName() +
                                        " moved to the Trash are removed. Other files in the Trash stay. "
                                        "This can't be undone.");
  ASSERT_EQ(box->buttons().size(), 2);
  EXPECT_EQ(box->buttonRole(find<QPushButton>(*box, "confirmButton")), QMessageBox::DestructiveRole);
  EXPECT_EQ(find<QPushButton>(*box, "confirmButton")->text().toStdString(), "Delete Permanently");
  EXPECT_EQ(find<QPushButton>(*box, "cancelButton")->text().toStdString(), "Cancel");
  EXPECT_EQ(box->defaultButton(), find<QPushButton>(*box, "cancelButton"));

  // Return and Escape both cancel; nothing changes.
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
    // The first round uses the box opened above, the second needs a new one, because Return has
    // closed the first.
    box = key == Qt::Key_Return ? box.data() : askToDelete();
    ASSERT_TRUE(box);
    QTest::keyClick(box, key);
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.isNull(); }, 5000));
    // A removal started by mistake would run in the background; this gives it time to show before
    // the files are checked.
    QTest::qWait(100);
    EXPECT_TRUE(listedStillInTrash());
    EXPECT_TRUE(shown(*view, "trashReminderBanner"));
    EXPECT_EQ(model->itemsStillInTrash(), listed);
    EXPECT_EQ(model->phase(), Phase::idle) << "Return in the box is not the screen's Return";
  }
}

TEST_F(TrashReminderTest, DeletePermanentlyRemovesOnlyTheListedItems) {
  // Held before the click, so the removal stops on its way and the disabled button can be seen
  // without a race.
  held->hold(test::HeldCleanerCalls::Call::removeFromTrash);
  QPointer<QMessageBox> box = askToDelete();
  ASSERT_TRUE(box);
  QTest::mouseClick(find<QPushButton>(*box, "confirmButton"), Qt::LeftButton);
  // While it runs, the button waits.
  auto* remove = find<QPushButton>(*view, "removeFromTrashButton");
  ASSERT_TRUE(QTest::qWaitFor([&] { return held->started(test::HeldCleanerCalls::Call::removeFromTrash) == 1; }, 5000));
  EXPECT_FALSE(remove->isEnabled());
  held->releaseAll();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !shown(*view, "trashReminderBanner"); }, 5000));
  EXPECT_TRUE(box.isNull());
  for (const auto& entry : listed) EXPECT_FALSE(fs::exists(*entry.trashedPath)) << *entry.trashedPath;
  EXPECT_TRUE(fs::exists(home() / ".Trash/mine/z"));
  EXPECT_TRUE(fs::exists(home() / "Library/Caches/c/new"));
  EXPECT_TRUE(model->itemsStillInTrash().empty());
  EXPECT_EQ(model->phase(), Phase::idle);
  EXPECT_TRUE(remove->isEnabled());
  // The banner is gone; what it did is said in its place.
  ASSERT_TRUE(shown(*view, "trashRemovalResult"));
  // The two copies are a with 8192 bytes and b with 4096, together 12288. The user's own item is
  // not counted.
  EXPECT_EQ(text(*view, "followUpHeadline"), "Deleted 2 items for good; " + formatByteCount(8192 + 4096) + " freed.");
  EXPECT_FALSE(shown(*view, "followUpItems"));
}

// A copy that holds something that cannot be deleted (root's files in a pip
// cache): the screen says what went and what is left, and pressing the
// button again says why nothing more went.
TEST_F(TrashReminderTest, ARemovalThatLeavesSomethingSaysWhatAndWhyEachTime) {
  if (::geteuid() != 0) GTEST_SKIP() << "a folder of one's own that cannot be emptied needs root";
  const fs::path copy = home() / ".Trash/a";
  ASSERT_TRUE(fs::exists(copy / "x"));
  // Added after the cleanup, so the copy of a now holds more than its log entry says: x, which can
  // go, and sub/kept, which cannot.
  test::makeFile(copy / "sub/kept", 4096);
  // Must outlive both removals below, so that the second meets the same obstacle as the first.
  const test::FrozenFolder frozen(copy / "sub");
  if (!frozen.frozen()) GTEST_SKIP() << "cannot make a folder undeletable here";

  // The ASSERTs inside return from the lambda only; the test goes on to its own checks.
  const auto removeAndWait = [&] {
    QPointer<QMessageBox> box = askToDelete();
    ASSERT_TRUE(box);
    QTest::mouseClick(find<QPushButton>(*box, "confirmButton"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->reminderRemoval() && !model->isFollowUpRunning(); }, 5000));
  };
  removeAndWait();
  ASSERT_TRUE(shown(*view, "trashRemovalResult"));
  // Item b goes whole with 4096 bytes, and a loses x with 8192. The 4096 bytes of sub/kept stay
  // and are left out of the sum.
  EXPECT_EQ(text(*view, "followUpHeadline"),
            "Deleted 1 item for good and part of 1 more; " + formatByteCount(4096 + 8192) + " freed.");
  auto* items = find<FailureList>(*view, "followUpItems");
  ASSERT_TRUE(items && items->isVisibleTo(view.get()));
  EXPECT_EQ(text(*items, "failureCount"), "1 item (" + formatByteCount(4096) + ") is still in the Trash.");
  const auto* rows = find<QAbstractItemView>(*items, "failureDetails");
  ASSERT_TRUE(rows->isVisibleTo(view.get())) << "what is left is named at once";
  ASSERT_EQ(rows->model()->rowCount(), 1);
  EXPECT_EQ(rows->model()->index(0, 0).data().toString(), "a");
  // The row's plain text is the item's name; the explanation is kept under this extra role.
  const QString partly = rows->model()->index(0, 0).data(Qt::UserRole + 1).toString();
  EXPECT_TRUE(partly.startsWith(QString::fromStdString("Partly deleted: " + formatByteCount(8192) +
                                                       " in 1 file or folder; the rest is still in the Trash. ")))
      << partly.toStdString();
  // The reminder counts what is left, not what the item was.
  ASSERT_TRUE(QTest::qWaitFor([&] { return model->bytesStillInTrash() == 4096; }, 5000));
  EXPECT_EQ(text(*view, "trashReminderBanner", "title"), formatByteCount(4096) + " is waiting in the Trash");

  // Nothing that can be deleted is left by now, so the second try frees nothing and its one
  // failure reads "Could not delete" instead of "Partly deleted".
  removeAndWait();
  EXPECT_EQ(text(*view, "followUpHeadline"), "Nothing was deleted.");
  EXPECT_EQ(text(*items, "failureCount"), "1 item (" + formatByteCount(4096) + ") is still in the Trash.");
  ASSERT_EQ(rows->model()->rowCount(), 1);
  const CleanupFailure& failure = model->reminderRemoval()->removal.failures.at(0);
  EXPECT_EQ(rows->model()->index(0, 0).data(Qt::UserRole + 1).toString(),
            "Could not delete: " + failureReasonText(failure, model->layout()));
  EXPECT_TRUE(shown(*view, "trashReminderBanner"));
}

}  // namespace
}  // namespace tidemark

#include "home_view_test.moc"
