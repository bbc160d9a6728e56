// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QToolButton>

class QListView;

namespace tidemark {

class ItemRowDelegate;

// The reveal button of a list's current row as a real control, laid over
// the painted one: the keyboard reaches it (Tab from the list, then Space)
// and a screen reader finds it by its name ("Show in Files") with the row's
// name as its description. The painted buttons of the other rows stay for
// the mouse; rows are still painted, never widgets.
class RowRevealButton : public QToolButton {
  Q_OBJECT

 public:
  // Needs a list that has a parent; follows it when it moves to another.
  RowRevealButton(QListView* list, ItemRowDelegate* delegate);

  QListView* list() const { return list_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Moves to the current row (the first one until the user picks another).
  void follow();

  QListView* list_;
  ItemRowDelegate* delegate_;
};

// Puts the reveal button of a list made by makeItemRowList right after the
// list in the Tab order; returns it, the last stop of the list, for what
// comes next.
QWidget* tabAfterRevealButton(QListView* list);

}  // namespace tidemark
