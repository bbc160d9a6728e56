// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/inset_list.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "ui/kit/stacks.h"
#include "ui/kit/style.h"

namespace tidemark {
// Builds scrolling lists of headed sections whose rows sit on rounded panels. InsetList stacks the
// sections in a layout that ends in a stretch, and addSection hands back the panel to be filled
// through addRow. A panel leaves a one-pixel gap between rows, and its paintEvent draws the
// hairlines there from the rows' laid-out geometry.
InsetPanel::InsetPanel(QWidget* parent) : QWidget(parent), rows_(new QVBoxLayout(this)) {
  rows_->setContentsMargins(kListRowInset, 0, kListRowInset, 0);
  rows_->setSpacing(1);  // room for the hairline
}

void InsetPanel::addRow(QWidget* row) { rows_->addWidget(row); }

void InsetPanel::setFlush() { rows_->setContentsMargins(0, 0, 0, 0); }

// The panel starts without a parent; adding it to the frame's layout makes the frame its owner, as
// adding `list` does for the panel. The caller only has to keep or parent the frame.
QWidget* framedListPanel(QWidget* list, int sidePadding, QWidget* parent) {
  auto* panel = new InsetPanel;
  panel->setFlush();
  panel->addRow(list);
  auto* frame = new QWidget(parent);
  auto* layout = new QVBoxLayout(frame);
  layout->setContentsMargins(sidePadding, 0, sidePadding, 0);
  layout->addWidget(panel);
  return frame;
}

void InsetPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath shape;
  shape.addRoundedRect(QRectF(rect()), kListCornerRadius, kListCornerRadius);
  painter.fillPath(shape, palette().color(QPalette::Base));

  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(style::colour(style::Colour::quaternary, palette()));
  // A row 40 high at y = 0 has bottom() 39, so the line falls on y = 40 and the next row starts at
  // 41. The last row gets none.
  for (int i = 0; i + 1 < rows_->count(); ++i) {
    const QRect row = rows_->itemAt(i)->geometry();
    painter.drawLine(row.left(), row.bottom() + 1, width() - kListRowInset, row.bottom() + 1);
  }
}

InsetList::InsetList(QWidget* parent)
    : QScrollArea(parent), content_(new QWidget(this)), sections_(new QVBoxLayout(content_)) {
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  sections_->setContentsMargins(kListMargin, kListMargin / 2, kListMargin, kListMargin);
  sections_->setSpacing(kListSectionSpacing);
  // This stretch keeps few sections at the top and must remain the last entry, since addSection
  // and clear both count on it.
  sections_->addStretch();
  setWidget(content_);
}

InsetPanel* InsetList::addSection(const QString& header, const QString& objectName) {
  auto* section = new QWidget(content_);
  section->setObjectName(objectName);
  auto* layout = verticalStack(section, 0, kListHeaderGap);
  auto* title = new QLabel(header, section);
  title->setObjectName(QStringLiteral("sectionHeader"));
  style::setTextStyle(title, style::TextStyle::subheadline, true);
  style::setSecondary(title);
  title->setContentsMargins(kListRowInset, 0, 0, 0);
  auto* panel = new InsetPanel(section);
  layout->addWidget(title);
  layout->addWidget(panel);
  sections_->insertWidget(sections_->count() - 1, section);  // above the closing stretch
  return panel;
}

// takeAt only detaches an entry, so widget and layout item are deleted separately. Panels returned
// by addSection are destroyed at once; pointers to them must not be used afterwards.
void InsetList::clear() {
  while (sections_->count() > 1) {
    QLayoutItem* item = sections_->takeAt(0);
    delete item->widget();
    delete item;
  }
}

}  // namespace tidemark
