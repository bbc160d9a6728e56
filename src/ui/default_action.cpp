#include "ui/default_action.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QShortcut>

#include <initializer_list>

namespace tidemark {
namespace {

void clickOn(QAbstractButton* button, std::initializer_list<Qt::Key> keys) {
  for (const Qt::Key key : keys) {
    // Scoped to the button: a hidden or disabled button takes no keys.
    auto* shortcut = new QShortcut(QKeySequence(key), button, nullptr, nullptr, Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
  }
}

}  // namespace

void setDefaultAction(QAbstractButton* button) { clickOn(button, {Qt::Key_Return, Qt::Key_Enter}); }

void setCancelAction(QAbstractButton* button) { clickOn(button, {Qt::Key_Escape}); }

}  // namespace tidemark
