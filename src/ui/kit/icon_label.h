// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include "ui/kit/style.h"

class QLabel;

namespace tidemark {

// A symbol followed by a text, in one row: the "label with icon" of the screens.
class IconLabel : public QWidget {
  Q_OBJECT

 public:
  IconLabel(const QString& symbol, const QString& text, style::TextStyle textStyle, QWidget* parent = nullptr);

  // Symbol and text in one colour (secondary, orange, …).
  void setColour(style::Colour colour);
  void setText(const QString& text);
  QString text() const;
  QString symbol() const { return symbol_; }

 private:
  QString symbol_;
  QLabel* icon_;
  QLabel* text_;
};

}  // namespace tidemark
