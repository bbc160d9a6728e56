// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/screens/drop_review/drop_overlay.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "ui/kit/busy_indicator.h"
#include "ui/kit/style.h"
#include "ui/kit/symbols.h"
#include "ui/kit/ui_text.h"

namespace tidemark {
namespace {

// Paints the two layers that lie over the main window's content during a drop: a dimmed cover with
// a dashed frame, and a small rounded panel around a busy indicator. Each constructor builds its
// child widgets in a layout, and paintEvent draws only the background, which Qt paints before the
// children. Neither decides when it is shown; the parent controls visibility and position.
constexpr int kFrameInset = 16;
constexpr qreal kFrameRadius = 16;
constexpr qreal kFrameLine = 3;
constexpr int kSymbolPixels = 48;
constexpr int kSpinnerPadding = 24;
constexpr qreal kSpinnerRadius = 12;

QLabel* addLabel(QVBoxLayout* layout, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignCenter);
  layout->addWidget(label);
  return label;
}

}  // namespace

DropOverlay::DropOverlay(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("dropOverlay"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(12);
  // This stretch and the one after the labels share the spare height equally, which keeps the
  // symbol and text in the middle.
  layout->addStretch();
  auto* symbol = new QLabel(this);
  setSymbol(symbol, QStringLiteral("tray.and.arrow.down.fill"), style::colour(style::Colour::accent, palette()),
            kSymbolPixels);
  layout->addWidget(symbol, 0, Qt::AlignHCenter);
  auto* title = addLabel(layout, Tidemark::tr("Drop to see what can be removed"), this);
  title->setFont(style::font(style::TextStyle::title2, true));
  style::setSecondary(addLabel(layout, Tidemark::tr("Nothing is removed until you confirm."), this));
  layout->addStretch();
}

void DropOverlay::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QColor dim = style::colour(style::Colour::windowBackground, palette());
  // At 0.85 the window below still shows through at 15 percent.
  dim.setAlphaF(0.85f);
  painter.fillRect(rect(), dim);

  QPen pen(style::colour(style::Colour::accent, palette()), kFrameLine);
  // Qt measures dashes in line widths: 10 on, 6 off in pixels.
  pen.setDashPattern({10 / kFrameLine, 6 / kFrameLine});
  pen.setMiterLimit(10);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  // The stroke lies inside the frame's bounds.
  const qreal inset = kFrameInset + kFrameLine / 2;
  painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), kFrameRadius - kFrameLine / 2,
                          kFrameRadius - kFrameLine / 2);
}

InspectionSpinner::InspectionSpinner(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("inspectionSpinner"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kSpinnerPadding, kSpinnerPadding, kSpinnerPadding, kSpinnerPadding);
  layout->addWidget(new BusyIndicator(style::kLargeSpinnerSize, this));
  // Must follow the adding of the indicator, since the hint comes from the layout: the indicator's
  // size plus 24 pixels of padding on each side. The fixed size lets the parent centre the panel
  // from its width and height.
  setFixedSize(sizeHint());
}

void InspectionSpinner::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  // Colours are looked up at each paint, so the panel follows a changed palette.
  painter.setBrush(style::colour(style::Colour::material, palette()));
  painter.drawRoundedRect(QRectF(rect()), kSpinnerRadius, kSpinnerRadius);
}

}  // namespace tidemark
