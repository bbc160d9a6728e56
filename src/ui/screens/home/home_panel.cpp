// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/screens/home/home_panel.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "ui/kit/symbols.h"

namespace tidemark {
namespace {
constexpr int kPadding = 14;
constexpr int kRowSpacing = 12;
constexpr int kTextSpacing = 2;
constexpr qreal kCornerRadius = 10;
constexpr qreal kOutlineWidth = 1.5;
// On and off lengths in points; a pen counts them in line widths.
constexpr qreal kDashOn = 6;
constexpr qreal kDashOff = 4;

// The symbol sits in the title 2 font, so it is as tall as a line of it.
int symbolSize() { return QFontMetrics(style::font(style::TextStyle::title2)).height(); }
}  // namespace

HomePanel::HomePanel(const Look& look, const QString& title, const QString& message, QAbstractButton* button,
                     QWidget* parent)
    : QWidget(parent),
      look_(look),
      symbol_(new QLabel(this)),
      title_(new QLabel(title, this)),
      message_(new QLabel(message, this)),
      button_(button) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
  row->setSpacing(kRowSpacing);

  symbol_->setObjectName(QStringLiteral("symbol"));
  drawSymbol();
  row->addWidget(symbol_, 0, Qt::AlignVCenter);

  auto* texts = new QVBoxLayout;
  texts->setSpacing(kTextSpacing);
  title_->setObjectName(QStringLiteral("title"));
  style::setTextStyle(title_, style::TextStyle::headline);
  message_->setObjectName(QStringLiteral("message"));
  style::setTextStyle(message_, style::TextStyle::callout);
  style::setSecondary(message_);
  message_->setWordWrap(true);
  texts->addWidget(title_);
  texts->addWidget(message_);
  // The texts take the free width, so the button ends up at the trailing edge.
  row->addLayout(texts, 1);
  row->setAlignment(texts, Qt::AlignVCenter);
  button->setParent(this);
  row->addWidget(button, 0, Qt::AlignVCenter);
}

void HomePanel::addButton(QAbstractButton* button) {
  auto* row = static_cast<QHBoxLayout*>(layout());
  button->setParent(this);
  row->insertWidget(row->indexOf(button_), button, 0, Qt::AlignVCenter);
}

void HomePanel::setTitle(const QString& title) { title_->setText(title); }

void HomePanel::drawSymbol() { setSymbol(symbol_, look_.symbol, style::colour(look_.tint, palette()), symbolSize()); }

void HomePanel::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange) drawSymbol();
  QWidget::changeEvent(event);
}

void HomePanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QColor tint = style::colour(look_.tint, palette());
  tint.setAlphaF(static_cast<float>(look_.opacity));
  if (look_.surface == Surface::filled) {
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    painter.fillPath(shape, tint);
    return;
  }
  // The outline lies inside the shape: inset by half the line, the corners
  // shrinking with it.
  const qreal inset = kOutlineWidth / 2;
  QPen pen(tint, kOutlineWidth, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
  pen.setDashPattern({kDashOn / kOutlineWidth, kDashOff / kOutlineWidth});
  pen.setMiterLimit(10);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), kCornerRadius - inset,
                          kCornerRadius - inset);
}

}  // namespace tidemark
