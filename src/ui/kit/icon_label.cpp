// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/icon_label.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>

#include "ui/kit/symbols.h"

namespace tidemark {

namespace {

// QLabel guesses a narrow column for wrapped text of a few words, so a short
// note split in two at larger fonts. This one asks for its text's own width
// (up to a readable measure) and wraps only when the row gives it less.
class NoteText : public QLabel {
 public:
  using QLabel::QLabel;

  QSize sizeHint() const override {
    const QFontMetrics metrics = fontMetrics();
    const QRect measure(0, 0, metrics.averageCharWidth() * kMeasure, QWIDGETSIZE_MAX);
    const QMargins margins = contentsMargins();
    const int width =
        metrics.boundingRect(measure, Qt::TextWordWrap, text()).width() + margins.left() + margins.right();
    return {width, heightForWidth(width)};
  }

 private:
  static constexpr int kMeasure = 80;  // characters, as QLabel's own limit
};

}  // namespace

IconLabel::IconLabel(const QString& symbol, const QString& text, style::TextStyle textStyle, QWidget* parent)
    : QWidget(parent), symbol_(symbol), icon_(new QLabel(this)), text_(new NoteText(text, this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(6);
  text_->setFont(style::font(textStyle));
  text_->setWordWrap(true);
  layout->addWidget(icon_, 0, Qt::AlignTop);
  layout->addWidget(text_, 1);
  setColour(style::Colour::secondaryText);
}

void IconLabel::setColour(style::Colour colour) {
  style::setForeground(text_, colour);
  const int size = QFontMetrics(text_->font()).height();
  setSymbol(icon_, symbol_, style::colour(colour, palette()), size);
}

void IconLabel::setText(const QString& text) { text_->setText(text); }
QString IconLabel::text() const { return text_->text(); }

}  // namespace tidemark
