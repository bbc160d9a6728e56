// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/screens/onboarding/onboarding_rows.h"

#include <QHBoxLayout>
#include <QLabel>

#include "format/number_text.h"
#include "ui/kit/style.h"
#include "ui/kit/symbols.h"

namespace tidemark {
namespace {

constexpr int kFeatureIconWidth = 24;
constexpr int kFeatureIconSize = 18;
constexpr int kStepDisc = 26;

// One line each: the rows' column is as wide as its widest row and centred
// on the page, where a wrapping label would be squeezed to its narrowest.
QLabel* lineOfText(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace

QWidget* makeFeatureRow(const QString& symbol, const QString& text, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  auto* icon = new QLabel(row);
  setSymbol(icon, symbol, style::colour(style::Colour::accent, row->palette()), kFeatureIconSize);
  icon->setFixedWidth(kFeatureIconWidth);
  icon->setAlignment(Qt::AlignCenter);
  auto* label = lineOfText(text, row);
  style::setTextStyle(label, style::TextStyle::title3);
  layout->addWidget(icon);
  layout->addWidget(label, 1);
  return row;
}

QWidget* makeStepRow(int number, const QString& text, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(12);
  auto* disc = new QLabel(QString::fromStdString(formatInteger(number)), row);
  disc->setObjectName(QStringLiteral("stepNumber"));
  style::setTextStyle(disc, style::TextStyle::headline);
  disc->setFixedSize(kStepDisc, kStepDisc);
  disc->setAlignment(Qt::AlignCenter);
  QColor pale = style::colour(style::Colour::accent, row->palette());
  pale.setAlphaF(0.15f);
  disc->setStyleSheet(
      QStringLiteral("background-color: %1; border-radius: %2px;").arg(pale.name(QColor::HexArgb)).arg(kStepDisc / 2));
  auto* label = lineOfText(text, row);
  // The text's first line sits on the number's baseline, however many lines follow.
  label->setContentsMargins(0, qMax(0, (kStepDisc - label->fontMetrics().height()) / 2), 0, 0);
  layout->addWidget(disc, 0, Qt::AlignTop);
  layout->addWidget(label, 1, Qt::AlignTop);
  return row;
}

}  // namespace tidemark
