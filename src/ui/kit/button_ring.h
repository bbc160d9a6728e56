// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QAbstractButton;

namespace tidemark {

// The keyboard for a column of buttons in a popup, where the popup itself
// would take the keys: Tab and the arrows move the focus round the shown,
// enabled buttons; Return, Enter and Space click the focused one.
class ButtonRing : public QObject {
  Q_OBJECT

 public:
  explicit ButtonRing(QObject* parent = nullptr) : QObject(parent) {}

  void add(QAbstractButton* button);
  // Gives the focus to the first button that can take it.
  void focusFirst();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void move(QAbstractButton* from, int step);

  QList<QPointer<QAbstractButton>> buttons_;
};

}  // namespace tidemark
