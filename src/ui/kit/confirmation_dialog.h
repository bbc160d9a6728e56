// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

class QMessageBox;
class QWidget;

namespace tidemark {

// What the action of a confirmation does: a destructive action is never the
// default, so Return picks Cancel there; otherwise Return picks the action.
enum class ConfirmationKind { regular, destructive };

// Asks over `parent`'s window, without blocking: the title, the message, the
// action button and "Cancel". `confirmed` runs only when the action is
// chosen; Escape and closing the box cancel. The box is a child of `parent`
// and deletes itself once answered.
QMessageBox* askToConfirm(QWidget* parent, const QString& title, const QString& message, const QString& action,
                          ConfirmationKind kind, std::function<void()> confirmed);

}  // namespace tidemark
