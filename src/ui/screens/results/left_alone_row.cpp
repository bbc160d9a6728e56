// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/screens/results/left_alone_row.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>

#include "model/category_text.h"
#include "ui/kit/list_row.h"

namespace tidemark {

// Lays out a category that can't be chosen, with the reason on the right where a CategoryRow shows
// its size. A hidden checkbox keeps the first column open. Nothing is connected and neither
// argument is kept, so the row doesn't change once it is built.
LeftAloneRow::LeftAloneRow(const CategoryRule& rule, const QString& why, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("leftAloneRow.") + QString::fromStdString(rule.id));
  const ListRow row = makeListRow(this, QString::fromStdString(rule.symbol), style::Colour::accent,
                                  categoryText(rule, "title"), categoryText(rule, "what"));
  // Keeps the icons in line with the rows that have a checkbox.
  auto* place = new QCheckBox(this);
  QSizePolicy keepsItsPlace = place->sizePolicy();
  // A layout normally gives the space of a hidden widget away. With this flag it stays reserved,
  // and because a real checkbox is measured, the gap is as wide as the current style draws one.
  // sizePolicy() returns a copy, so the changed policy has to be set again.
  keepsItsPlace.setRetainSizeWhenHidden(true);
  place->setSizePolicy(keepsItsPlace);
  place->hide();
  row.layout->insertWidget(0, place, 0, Qt::AlignVCenter);

  auto* reason = new QLabel(why, this);
  reason->setObjectName(QStringLiteral("leftAloneReason"));
  reason->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  style::setTextStyle(reason, style::TextStyle::callout);
  style::setSecondary(reason);
  row.layout->addWidget(reason, 0, Qt::AlignVCenter);
}

}  // namespace tidemark
