// SPDX-License-Identifier: GPL-3.0-or-later
// The shared look: colours per appearance, text sizes that follow the
// desktop's font, buttons, confirmations, symbols and their fallback.
#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "desktop_font.h"
#include "ui/kit/confirmation_dialog.h"
#include "ui/kit/icon_label.h"
#include "ui/kit/scrolling_middle.h"
#include "ui/kit/style.h"
#include "ui/kit/symbols.h"

namespace tidemark {
namespace {

// Checks the shared look by measuring real widgets and pixmaps instead of comparing stored
// pictures. Palettes and desktop fonts are made for a test and go in as input; what comes out is
// read as colours, pixel sizes, widths, focus or a count of tinted pixels. Tests that measure a
// laid-out window show it and wait first, since sizes, focus and scroll ranges are settled only
// once the event loop has run. The application's display name is shared by the whole program, so
// the test that sets it also clears it.
QPalette paletteWithWindow(const char* window, const char* text) {
  QPalette p;
  p.setColor(QPalette::Window, QColor(window));
  p.setColor(QPalette::WindowText, QColor(text));
  return p;
}

TEST(Style, PicksLightOrDarkColoursFromThePalette) {
  const QPalette light = paletteWithWindow("#ececec", "#000000");
  const QPalette dark = paletteWithWindow("#1e1e1e", "#ffffff");
  // The two palettes are set up alike but for their window and text colours, so these alone must
  // decide which accent comes back.
  EXPECT_EQ(style::colour(style::Colour::accent, light), QColor("#007AFF"));
  EXPECT_EQ(style::colour(style::Colour::accent, dark), QColor("#0A84FF"));
  EXPECT_EQ(style::colour(style::Colour::red, dark), QColor("#FF453A"));
  // QColor keeps alpha as a whole number, so a fraction such as 0.55 may come back slightly off
  // and is compared with a tolerance.
  EXPECT_NEAR(style::colour(style::Colour::secondaryText, light).alphaF(), 0.5, 0.01);
  EXPECT_NEAR(style::colour(style::Colour::secondaryText, dark).alphaF(), 0.55, 0.01);
  EXPECT_EQ(style::font(style::TextStyle::headline).pixelSize(), 13);
  EXPECT_TRUE(style::font(style::TextStyle::headline).bold());
}

// The desktop's usual 9 points give the sizes the screens were drawn with;
// another size scales every style alike, never leaving one behind.
TEST(Style, TextSizesFollowTheDesktopFont) {
  using style::TextStyle;
  // One desktop font size in points, with the pixel sizes expected from it.
  struct Case {
    double points;
    int body, largeTitle, caption, largeFigure, largeControl;
  };
  // Every size is its 9 point value times points / 9, rounded to the nearest pixel. At 12 points,
  // body is 13 * 12 / 9 = 17.3, so 17, and largeTitle is 26 * 12 / 9 = 34.7, so 35. At 7.5 points,
  // the large control is 32 * 7.5 / 9 = 26.7, so 27.
  const Case cases[] = {
      {9, 13, 26, 10, 34, 32},
      {12, 17, 35, 13, 45, 43},
      {7.5, 11, 22, 8, 28, 27},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    // Has to be in place before the fonts are asked for and the button is made large, as both are
    // sized from it.
    const test::DesktopFont desktop(c.points);
    EXPECT_EQ(style::font(TextStyle::body).pixelSize(), c.body);
    EXPECT_EQ(style::font(TextStyle::largeTitle).pixelSize(), c.largeTitle);
    EXPECT_EQ(style::font(TextStyle::caption).pixelSize(), c.caption);
    EXPECT_EQ(style::systemFont(34, true).pixelSize(), c.largeFigure);
    QPushButton button(QStringLiteral("Scan"));
    style::makeLarge(&button);
    EXPECT_EQ(button.minimumHeight(), c.largeControl);
  }
}

// The button's own option, with the keyboard's focus on it or not.
class ProminentButton : public QPushButton {
 public:
  using QPushButton::QPushButton;
  // Asks the style where the text may go. initStyleOption is protected, hence the subclass. The
  // focus flag is forced on the option alone, so the answer does not depend on where the keyboard
  // focus really is.
  QRect contents(bool focused) {
    QStyleOptionButton option;
    initStyleOption(&option);
    option.state.setFlag(QStyle::State_HasFocus, focused);
    return style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
  }
};

TEST(Style, AFocusedProminentButtonKeepsRoomForItsText) {
  QWidget window;
  auto* button = new ProminentButton(QStringLiteral("Continue"), &window);
  style::makeProminent(button);
  // The size hint is the tightest size a layout would normally give the button, so any room lost
  // to the focus ring would show here.
  button->resize(button->sizeHint());
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const int text = button->fontMetrics().horizontalAdvance(button->text());
  EXPECT_GE(button->contents(false).width(), text);
  EXPECT_EQ(button->contents(true).width(), button->contents(false).width()) << "the ring takes no room from the text";
}

// Wide enough for a few lines of text and the title as the window manager
// shows it, with the program's name after it.
TEST(ConfirmationDialog, IsWideEnoughForItsTitleAndMessage) {
  QGuiApplication::setApplicationDisplayName(QStringLiteral("Tidemark"));
  QWidget window;
  window.resize(680, 600);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  struct Case {
    const char* title;
    int message;  // repeats of a sentence
  };
  // The order matters: the short box must be measured before the last case, which is compared with
  // it. That case has the shortest title, so its extra width has to come from the message.
  const Case cases[] = {{"Clean up 303 KB?", 1},
                        {"Delete these items permanently?", 2},
                        {"A much longer question that a translation might well ask here?", 1},
                        {"Quit?", 12}};
  int shortWidth = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    const QString title = QString::fromLatin1(c.title);
    const QString message = QStringLiteral("Only files that were moved to the Trash are removed. ").repeated(c.message);
    QMessageBox* box = askToConfirm(&window, title, message, QStringLiteral("Clean Up"), ConfirmationKind::regular, {});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
    const int titleWidth = box->fontMetrics().horizontalAdvance(title + QStringLiteral(" \u2014 Tidemark"));
    EXPECT_GE(box->width(), 420);
    EXPECT_GE(box->width(), titleWidth + 100) << "room for the title bar's buttons too";
    // Zero means not measured yet, so only the first case is kept. The third has one sentence as
    // well, but its long title may widen the box by itself.
    if (c.message == 1 && shortWidth == 0) shortWidth = box->width();
    if (c.message == 12) {
      EXPECT_GT(box->width(), shortWidth) << "grows with a long message";
    }
    box->close();
  }
  QGuiApplication::setApplicationDisplayName(QString());
}

// A short note centred in a wide row keeps to one line at any desktop font,
// and still wraps when the row is too narrow for it.
TEST(IconLabel, WrapsOnlyWhenTheRowIsTooNarrow) {
  // The note must keep to one line at both font sizes, so a width that suits only the smaller font
  // would fail.
  for (const double points : {9.0, 13.0}) {
    SCOPED_TRACE(points);
    const test::DesktopFont desktop(points);
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    auto* note = new IconLabel(QStringLiteral("exclamationmark.triangle"),
                               QStringLiteral("6 folders could not be read."), style::TextStyle::callout, &row);
    layout->addStretch();
    layout->addWidget(note);
    layout->addStretch();
    const QLabel* text = note->findChildren<QLabel*>().last();  // after its symbol
    for (const int width : {680, 140}) {
      row.resize(width, 200);
      row.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&row));
      // Waiting returns at once on the second pass, since the row is already on screen. This
      // applies the new width to the children before they are measured.
      layout->activate();
      // The whole division drops whatever is left over below a full line: with a spacing of 16, a
      // height of 35 counts as 2 lines.
      const int lines = text->heightForWidth(text->width()) / text->fontMetrics().lineSpacing();
      if (width == 680) {
        EXPECT_EQ(lines, 1) << "one line where there is room";
      } else {
        EXPECT_GE(lines, 2) << "wrapped where there is not";
        EXPECT_LE(note->width(), width);
      }
    }
  }
}

// Counts pixels of roughly the wanted colour.
int tintedPixels(const QPixmap& pixmap, const QColor& colour) {
  const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // Green is not compared, and mostly transparent edge pixels are left out. For #FF3B30 a
      // pixel needs a red above 215 and a blue from 9 to 87.
      if (c.alpha() > 200 && qAbs(c.red() - colour.red()) < 40 && qAbs(c.blue() - colour.blue()) < 40) ++count;
    }
  return count;
}

// Tab goes past the area itself, which would show no focus, to the controls
// inside it; the keys they leave unused scroll it.
TEST(ScrollingMiddle, TabSkipsTheAreaAndItsControlsScrollIt) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* first = new QPushButton(QStringLiteral("First"));
  auto* content = new QWidget;
  auto* inner = new QPushButton(QStringLiteral("Inner"), content);
  // Twice the height of the window, so the area must have something to scroll.
  content->setMinimumHeight(400);
  auto* middle = new ScrollingMiddle(content);
  auto* last = new QPushButton(QStringLiteral("Last"));
  for (QWidget* widget : {static_cast<QWidget*>(first), static_cast<QWidget*>(middle), static_cast<QWidget*>(last)}) {
    layout->addWidget(widget);
  }
  window.resize(300, 200);
  window.show();
  // Only an active window gives its widgets the keyboard focus, which the checks below read.
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  // The range is 0 until the layout has run; Page Down would have nowhere to go before that.
  ASSERT_TRUE(QTest::qWaitFor([&] { return middle->verticalScrollBar()->maximum() > 0; }));
  first->setFocus();
  QTest::keyClick(first, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), inner);
  QTest::keyClick(inner, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), last);
  inner->setFocus();
  // A push button has no use for Page Down and ignores it, so Qt passes the key on to the parents
  // until the scroll area takes it.
  QTest::keyClick(inner, Qt::Key_PageDown);
  EXPECT_GT(middle->verticalScrollBar()->value(), 0);
}

TEST(Symbols, DrawsKnownNamesInTheWantedColour) {
  const QColor red("#FF3B30");
  const QPixmap trash = symbolPixmap(QStringLiteral("trash"), red, 32, 2.0);
  EXPECT_TRUE(hasSymbol(QStringLiteral("trash")));
  // 32 points at a ratio of 2.0 make 64 pixels.
  EXPECT_EQ(trash.width(), 64);
  EXPECT_GT(tintedPixels(trash, red), 50);
}

TEST(Symbols, UnknownOrPathLikeNamesDrawTheFallback) {
  const QColor blue("#007AFF");
  for (const char* name : {"no.such.symbol", "../Info", "/etc/passwd", ""}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(hasSymbol(QString::fromLatin1(name)));
    // An unknown name must still give a visible picture in the wanted colour, not a null or blank
    // pixmap, so callers need not ask hasSymbol first.
    const QPixmap pixmap = symbolPixmap(QString::fromLatin1(name), blue, 24);
    EXPECT_FALSE(pixmap.isNull());
    EXPECT_GT(tintedPixels(pixmap, blue), 20);
  }
}

TEST(Symbols, DrawnAheadOnAWorkerAreKeptForLaterUse) {
  const QColor green("#34C759");
  // A repeated name and an unknown one are part of the list, so neither may stop the others from
  // being drawn.
  const QStringList names{QStringLiteral("hammer"), QStringLiteral("no.such.symbol"), QStringLiteral("hammer")};
  QFuture<void> drawn = prepareSymbols(names, green, 20, 1.5);
  // Waits by running the event loop instead of blocking on the future, so work handed back to this
  // thread can still be done.
  ASSERT_TRUE(QTest::qWaitFor([&] { return drawn.isFinished(); }));
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    const QPixmap pixmap = symbolPixmap(name, green, 20, 1.5);
    // 20 points at a ratio of 1.5 make 30 pixels.
    EXPECT_EQ(pixmap.width(), 30);
    EXPECT_EQ(pixmap.devicePixelRatio(), 1.5);
    EXPECT_GT(tintedPixels(pixmap, green), 20);
  }
  // One drawn already stays the one handed out.
  const qint64 before = symbolPixmap(QStringLiteral("hammer"), green, 20, 1.5).cacheKey();
  drawn = prepareSymbols(names, green, 20, 1.5);
  ASSERT_TRUE(QTest::qWaitFor([&] { return drawn.isFinished(); }));
  // A pixmap drawn anew gets a new cache key, so an equal key shows that the second run did not
  // replace the first picture.
  EXPECT_EQ(symbolPixmap(QStringLiteral("hammer"), green, 20, 1.5).cacheKey(), before);
}

}  // namespace
}  // namespace tidemark
