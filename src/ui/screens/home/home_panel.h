// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include "ui/kit/style.h"

class QAbstractButton;
class QLabel;

namespace tidemark {

// The row the home screen's panels share: a symbol, a title over a wrapping
// message, and one button at the trailing end, on a rounded surface.
class HomePanel : public QWidget {
  Q_OBJECT

 public:
  enum class Surface { filled, dashedOutline };

  struct Look {
    QString symbol;
    style::Colour tint;
    Surface surface;
    // Of the fill, or of the outline.
    double opacity;
  };

  HomePanel(const Look& look, const QString& title, const QString& message, QAbstractButton* button,
            QWidget* parent = nullptr);

  // Another button, before the first one.
  void addButton(QAbstractButton* button);
  void setTitle(const QString& title);
  QLabel* messageLabel() const { return message_; }
  QAbstractButton* button() const { return button_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void drawSymbol();

  Look look_;
  QLabel* symbol_;
  QLabel* title_;
  QLabel* message_;
  QAbstractButton* button_;
};

}  // namespace tidemark
