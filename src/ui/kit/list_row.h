// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "ui/kit/style.h"

class QHBoxLayout;
class QLabel;
class QWidget;

namespace tidemark {

// The shape the rows of the inset lists share: a symbol in a 32-wide column,
// a title over a wrapping description, then whatever the row adds at the end.
struct ListRow {
  QHBoxLayout* layout;
  QLabel* title;
  QLabel* description;
};

ListRow makeListRow(QWidget* row, const QString& symbol, style::Colour iconColour, const QString& title,
                    const QString& description);

// The pixel size of a symbol drawn in a text style.
int symbolSize(style::TextStyle textStyle);

}  // namespace tidemark
