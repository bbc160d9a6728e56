// SPDX-License-Identifier: GPL-3.0-or-later
// The picture that fades out when the window swaps screens.
#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include "ui/kit/fading_picture.h"

namespace tidemark {
namespace {

// Checks a widget that keeps a still picture of another widget and fades it out on top of the
// window. Filled paints its whole area in one flat colour, so the single pixel middleOf reads from
// a grab is enough to tell what was drawn there. Each test builds its children and waits until the
// window is exposed before it calls fadeOut.
class Filled : public QWidget {
 public:
  Filled(QColor colour, QWidget* parent) : QWidget(parent), colour_(colour) {}

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colour_); }

 private:
  QColor colour_;
};

QColor middleOf(QWidget* widget) {
  const QImage image = widget->grab().toImage();
  return image.pixelColor(image.width() / 2, image.height() / 2);
}

TEST(FadingPicture, ShowsTheWidgetAsItWasThenFadesAwayWithoutTakingInput) {
  QWidget window;
  window.resize(120, 90);
  auto* red = new Filled(Qt::red, &window);
  red->setGeometry(10, 10, 60, 40);
  // Declared after the window, so it is destroyed first and has left the window's children by the
  // time the window deletes them.
  FadingPicture fade(80, &window);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_FALSE(fade.isVisible());

  fade.fadeOut(&window);
  EXPECT_TRUE(fade.isVisible());
  EXPECT_EQ(fade.geometry(), window.rect());
  EXPECT_TRUE(fade.testAttribute(Qt::WA_TransparentForMouseEvents));
  delete red;  // the picture stays as it was
  // The middle of the 120 by 90 picture is (60, 45), inside the red area of x 10 to 69 and y 10 to
  // 49.
  EXPECT_EQ(middleOf(&fade).red(), 255);
  QTRY_VERIFY(!fade.isVisible());
  EXPECT_EQ(fade.opacity(), 0.0);
}

TEST(FadingPicture, EachFadeShowsOnlyTheNewPicture) {
  QWidget window;
  window.resize(120, 90);
  auto* red = new Filled(Qt::red, &window);
  red->setGeometry(window.rect());
  auto* empty = new QWidget(&window);
  empty->setGeometry(window.rect());
  FadingPicture fade(1000, &window);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  fade.fadeOut(red);
  fade.fadeOut(empty);  // nothing drawn: nothing of the red one is left either
  const QImage picture = fade.grab().toImage();
  EXPECT_NE(picture.pixelColor(60, 45).red(), 255);
  // Nothing since fadeOut has run the event loop, so a timed fade has had no chance to move.
  EXPECT_EQ(fade.opacity(), 1.0);
}

}  // namespace
}  // namespace tidemark
