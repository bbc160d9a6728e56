// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/disk_ring_view.h"

#include <QEasingCurve>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QtMath>

#include "format/byte_count.h"
#include "format/number_text.h"
#include "model/disk_usage.h"
#include "ui/kit/busy_indicator.h"
#include "ui/kit/ui_text.h"

namespace tidemark {
namespace {

// Draws disk usage as a ring and keeps two values for it: fraction_, where the arc is heading, and
// shown_, where it is drawn. setDisk moves fraction_ at once and lets the animation carry shown_
// after it; paintEvent takes the arc's length from shown_ and its colour from fraction_.
// buildCentre creates the widgets in the middle once, and updateCentre then switches between the
// spinner and the figures. buildCentre has to run first, because updateCentre uses those widgets.
constexpr int kEaseMilliseconds = 800;
constexpr int kLargeFigurePixels = 34;
constexpr int kCompactSize = 54;
constexpr int kLargeSize = 210;

QLabel* centredLabel(const QString& name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setAlignment(Qt::AlignCenter);
  // The ring's size is its parent's choice; a long text never widens it.
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return label;
}

}  // namespace

DiskRingView::DiskRingView(std::optional<DiskSpace> disk, qreal lineWidth, bool isCompact, QWidget* parent)
    : QWidget(parent), lineWidth_(lineWidth), isCompact_(isCompact), animation_(new QVariantAnimation(this)) {
  setObjectName(QStringLiteral("diskRingView"));
  setAccessibleName(Tidemark::tr("Disk usage"));
  animation_->setDuration(kEaseMilliseconds);
  animation_->setEasingCurve(QEasingCurve::InOutQuad);
  connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    shown_ = value.toDouble();
    update();
  });
  // Ends exactly on the target, whatever rounding the last interpolated value had.
  connect(animation_, &QVariantAnimation::finished, this, [this] {
    shown_ = fraction_;
    update();
  });
  buildCentre();
  // Set directly rather than through setDisk, which returns early when the disk equals the empty
  // disk_ and would leave the centre not updated.
  disk_ = disk;
  fraction_ = shown_ = usedFraction(disk_).value_or(0);
  updateCentre();
  describe();
}

style::Colour DiskRingView::arcColour(double fraction) {
  // Tested from the fullest down, since 0.92 passes the 0.75 test as well.
  if (fraction >= 0.9) return style::Colour::red;
  if (fraction >= 0.75) return style::Colour::orange;
  return style::Colour::accent;
}

QSize DiskRingView::sizeHint() const {
  const int side = isCompact_ ? kCompactSize : kLargeSize;
  return {side, side};
}

void DiskRingView::describe() {
  setAccessibleDescription(
      disk_ ? Tidemark::tr("%1 of %2 used").arg(byteCountText(usedBytes(*disk_)), byteCountText(disk_->total))
            : QString());
}

void DiskRingView::setDisk(const std::optional<DiskSpace>& disk) {
  if (disk == disk_) return;
  disk_ = disk;
  describe();
  const double target = usedFraction(disk_).value_or(0);
  // Figures can change while the fraction stays the same, so the arc restarts for a new fraction
  // alone; the description and the centre are refreshed either way.
  if (target != fraction_) {
    fraction_ = target;
    animation_->stop();
    if (animated_ && isVisible()) {
      // Starts from where the arc stands, so a change in mid-flight does not jump: at 0.4 on the
      // way to 0.6, a new target of 0.5 eases from 0.4.
      animation_->setStartValue(shown_);
      animation_->setEndValue(target);
      animation_->start();
    } else {
      shown_ = target;
    }
  }
  updateCentre();
  update();
}

void DiskRingView::buildCentre() {
  auto* layout = new QVBoxLayout(this);
  // Rounded up to whole pixels, so the widgets in the middle stay clear of the stroke.
  const int inset = qCeil(lineWidth_);
  layout->setContentsMargins(inset, inset, inset, inset);
  layout->setSpacing(4);
  layout->addStretch();
  spinner_ = new BusyIndicator(isCompact_ ? style::kSmallSpinnerSize : style::kLargeSpinnerSize, this);
  layout->addWidget(spinner_, 0, Qt::AlignCenter);
  // One set of labels is created and the other stays null; updateCentre and resizeEvent test those
  // pointers to tell which form this is.
  if (isCompact_) {
    percent_ = centredLabel(QStringLiteral("diskRingPercent"), this);
    percent_->setFont(style::font(style::TextStyle::caption, true));
    layout->addWidget(percent_);
  } else {
    available_ = centredLabel(QStringLiteral("diskRingAvailable"), this);
    available_->setFont(style::systemFont(kLargeFigurePixels, true));
    availableCaption_ = centredLabel(QStringLiteral("diskRingAvailableCaption"), this);
    availableCaption_->setText(Tidemark::tr("available"));
    style::setSecondary(availableCaption_);
    layout->addWidget(available_);
    layout->addWidget(availableCaption_);
  }
  layout->addStretch();
}

void DiskRingView::updateCentre() {
  const bool hasDisk = disk_.has_value();
  spinner_->setVisible(!hasDisk);
  if (percent_) {
    percent_->setVisible(hasDisk);
    // Taken from fraction_, not shown_: the number changes at once while the arc is still easing.
    percent_->setText(QString::fromStdString(formatPercent(fraction_)));
  } else {
    available_->setVisible(hasDisk);
    availableCaption_->setVisible(hasDisk);
    if (hasDisk) available_->setText(QString::fromStdString(formatByteCount(disk_->available)));
    fitAvailable();
  }
}

// The large figure shrinks until it fits inside the ring.
void DiskRingView::fitAvailable() {
  // The width inside the stroke on both sides, less a tenth because the ring curves in. A side of
  // 210 with a stroke of 20 leaves (210 - 40) * 0.9 = 153.
  const qreal room = (qMin(width(), height()) - 2 * lineWidth_) * 0.9;
  QFont font = style::systemFont(kLargeFigurePixels, true);
  // Starts again from the large size on every call, so the figure can grow back after a resize. It
  // stops at 12 pixels even if the text is still too wide.
  while (font.pixelSize() > 12 && QFontMetricsF(font).horizontalAdvance(available_->text()) > room) {
    font.setPixelSize(font.pixelSize() - 1);
  }
  available_->setFont(font);
}

void DiskRingView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (available_) fitAvailable();
}

void DiskRingView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal side = qMin(width(), height());
  // Half the stroke inside the frame on every side, so the ring is never clipped.
  const qreal half = lineWidth_ / 2;
  const QRectF circle((width() - side) / 2 + half, (height() - side) / 2 + half, side - lineWidth_, side - lineWidth_);

  QPen track(style::colour(style::Colour::quaternary, palette()), lineWidth_);
  painter.setPen(track);
  painter.drawEllipse(circle);

  // Covers both an empty disk and missing figures, which count as 0: the track stands alone.
  if (shown_ <= 0) return;
  QPen arc(style::colour(arcColour(fraction_), palette()), lineWidth_, Qt::SolidLine, Qt::RoundCap);
  painter.setPen(arc);
  // Qt counts angles in sixteenths of a degree, counter-clockwise from three
  // o'clock: start at twelve and sweep clockwise.
  painter.drawArc(circle, 90 * 16, -qRound(shown_ * 360 * 16));
}

}  // namespace tidemark
