// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/grouped_section.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/kit/style.h"

namespace tidemark {
namespace {
// Draws a titled group of rows on a rounded, outlined panel. The section stacks a header label
// over the panel, and rows_ is the panel's own layout, so what addRow appends lands on the painted
// background. Colours are looked up from the palette, for the panel at each paint and for a
// separator when it is added.
constexpr qreal kRadius = 8;
}

class GroupedSection::Panel : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(style::colour(style::Colour::quaternary, palette()), 1));
    painter.setBrush(palette().color(QPalette::Base));
    // A pen one unit wide is centred on its path, so the half-unit inset keeps the outline inside
    // the widget: at width 100 the path runs from 0.5 to 99.5.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
  }
};

GroupedSection::GroupedSection(const QString& title, QWidget* parent)
    : QWidget(parent), panel_(new Panel(this)), rows_(new QVBoxLayout(panel_)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(6);
  auto* header = new QLabel(title, this);
  header->setFont(style::font(style::TextStyle::headline));
  header->setContentsMargins(4, 0, 0, 0);
  layout->addWidget(header);
  layout->addWidget(panel_);
  rows_->setContentsMargins(12, 8, 12, 8);
  rows_->setSpacing(8);
}

void GroupedSection::addRow(QWidget* row) {
  // The line goes in before every row but the first, so none trails the last: three rows make five
  // layout entries.
  if (rows_->count() > 0) {
    auto* line = new QFrame(panel_);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    QPalette p = line->palette();
    p.setColor(QPalette::WindowText, style::colour(style::Colour::quaternary, p));
    line->setPalette(p);
    rows_->addWidget(line);
  }
  row->setParent(panel_);
  rows_->addWidget(row);
}

}  // namespace tidemark
