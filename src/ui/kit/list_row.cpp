// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/list_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/kit/inset_list.h"
#include "ui/kit/symbols.h"

namespace tidemark {
namespace {
constexpr int kRowSpacing = 14;
constexpr int kIconColumn = 32;
}  // namespace

// The icons draw inside a margin of their square, so they are drawn a little
// larger than the font to look as tall as its letters.
int symbolSize(style::TextStyle textStyle) { return qRound(style::font(textStyle).pixelSize() * 1.2); }

ListRow makeListRow(QWidget* row, const QString& symbol, style::Colour iconColour, const QString& title,
                    const QString& description) {
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, kListRowPadding, 0, kListRowPadding);
  layout->setSpacing(kRowSpacing);

  auto* icon = new QLabel(row);
  icon->setObjectName(QStringLiteral("rowIcon"));
  icon->setFixedWidth(kIconColumn);
  icon->setAlignment(Qt::AlignCenter);
  setSymbol(icon, symbol, style::colour(iconColour, row->palette()), symbolSize(style::TextStyle::title2));
  layout->addWidget(icon);

  auto* text = new QVBoxLayout;
  text->setSpacing(kListLineSpacing);
  auto* titleLabel = new QLabel(title, row);
  titleLabel->setObjectName(QStringLiteral("rowTitle"));
  style::setTextStyle(titleLabel, style::TextStyle::headline);
  auto* descriptionLabel = new QLabel(description, row);
  descriptionLabel->setObjectName(QStringLiteral("rowDescription"));
  style::setTextStyle(descriptionLabel, style::TextStyle::callout);
  style::setSecondary(descriptionLabel);
  descriptionLabel->setWordWrap(true);
  text->addWidget(titleLabel);
  text->addWidget(descriptionLabel);
  // The text takes the room a flexible space would, so it wraps late.
  layout->addLayout(text, 1);
  return {layout, titleLabel, descriptionLabel};
}

}  // namespace tidemark
