#include "ui/kit/icon_label.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>

#include "ui/kit/symbols.h"

namespace tidemark {

IconLabel::IconLabel(const QString& symbol, const QString& text, style::TextStyle textStyle, QWidget* parent)
    : QWidget(parent), symbol_(symbol), icon_(new QLabel(this)), text_(new QLabel(text, this)) {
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
