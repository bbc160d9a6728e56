// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/row_reveal_button.h"

#include <QEvent>
#include <QListView>
#include <QScrollBar>

#include "ui/kit/item_row_delegate.h"
#include "ui/kit/list_row.h"
#include "ui/kit/style.h"
#include "ui/kit/symbols.h"
#include "ui/kit/ui_text.h"

namespace tidemark {

// A sibling of the list, not a child: a list view shows screen readers its
// rows, never the widgets inside it.
RowRevealButton::RowRevealButton(QListView* list, ItemRowDelegate* delegate)
    : QToolButton(list->parentWidget()), list_(list), delegate_(delegate) {
  setObjectName(QStringLiteral("rowRevealButton"));
  setAutoRaise(true);
  // A click does not take the focus, so it stays where the keyboard left it.
  setFocusPolicy(Qt::TabFocus);
  const int size = symbolSize(style::TextStyle::body);
  setIcon(symbolIcon(QStringLiteral("magnifyingglass"), style::colour(style::Colour::accent, palette()), size));
  setIconSize(QSize(size, size));
  connect(this, &QToolButton::clicked, this, [this] {
    const QModelIndex current = list_->currentIndex();
    if (current.isValid()) emit delegate_->revealRequested(current);
  });
  // The button belongs to the list's parent, so it would outlive the list without this.
  connect(list, &QObject::destroyed, this, &QObject::deleteLater);
  // The list needs its model before the button is built: the model's and the selection model's
  // signals are connected once, here.
  QAbstractItemModel* rows = list->model();
  // These two signals share one signature, so one loop can hold both; the next two differ and are
  // connected on their own.
  for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
    connect(rows, signal, this, &RowRevealButton::follow);
  }
  connect(rows, &QAbstractItemModel::modelReset, this, &RowRevealButton::follow);
  connect(rows, &QAbstractItemModel::layoutChanged, this, &RowRevealButton::follow);
  connect(list->selectionModel(), &QItemSelectionModel::currentChanged, this, &RowRevealButton::follow);
  connect(list->verticalScrollBar(), &QScrollBar::valueChanged, this, &RowRevealButton::follow);
  list->installEventFilter(this);
  list->viewport()->installEventFilter(this);
  follow();
}

bool RowRevealButton::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::ParentChange:
      // Changing the parent hides a widget, so follow() has to run afterwards to place and show
      // the button again.
      if (watched == list_) setParent(list_->parentWidget());
      follow();
      break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide: follow(); break;
    default: break;
  }
  return QToolButton::eventFilter(watched, event);
}

void RowRevealButton::follow() {
  // Without a parent there is nothing to map the position to, and show() would open the button as
  // a window of its own.
  if (parentWidget() == nullptr) return;
  QModelIndex current = list_->currentIndex();
  if (!current.isValid() && list_->model()->rowCount() > 0) current = list_->model()->index(0, 0);
  const QRect place = current.isValid() ? delegate_->revealRect(*list_, current) : QRect();
  // The whole button rectangle must lie in the viewport; on a row scrolled half out, the painted
  // button takes over again.
  const bool shown = list_->isVisible() && !place.isEmpty() && list_->viewport()->rect().contains(place);
  if (!shown) {
    // Hands the focus to the list before hiding, or Qt would pass it to the next widget in the Tab
    // order.
    if (hasFocus()) list_->setFocus();
    delegate_->setRevealCovered({});
    hide();
    return;
  }
  delegate_->setRevealCovered(current);
  // Makes the first row current when none was, so a click has a row to act on. This calls follow()
  // again through currentChanged; that inner call finds the index equal and goes no deeper.
  if (list_->currentIndex() != current) list_->setCurrentIndex(current);
  setGeometry(QRect(list_->viewport()->mapTo(parentWidget(), place.topLeft()), place.size()));
  setAccessibleName(Tidemark::tr(delegate_->revealToolTip()));
  setAccessibleDescription(current.data(Qt::DisplayRole).toString());
  setToolTip(Tidemark::tr(delegate_->revealToolTip()));
  raise();
  show();
}

QWidget* tabAfterRevealButton(QListView* list) {
  if (list->parentWidget() == nullptr) return list;
  // The buttons are siblings of their lists, and several lists may share one parent, hence the
  // direct children only and the check of list().
  for (auto* button : list->parentWidget()->findChildren<RowRevealButton*>(Qt::FindDirectChildrenOnly)) {
    if (button->list() != list) continue;
    QWidget::setTabOrder(list, button);
    return button;
  }
  return list;
}

}  // namespace tidemark
