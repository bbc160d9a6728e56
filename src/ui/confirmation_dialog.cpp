/*
 * Shows a window-modal question with one action and Cancel, returns while it is still open, and
 * runs the callback only if the action button was clicked.
 */
#include "ui/confirmation_dialog.h"

#include <QMessageBox>
#include <QPushButton>

#include "ui/ui_text.h"

namespace tidemark {

QMessageBox* askToConfirm(QWidget* parent, const QString& title, const QString& message, const QString& action,
                          ConfirmationKind kind, std::function<void()> confirmed) {
  auto* box = new QMessageBox(parent);
  box->setObjectName(QStringLiteral("confirmationDialog"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::WindowModal);
  box->setWindowTitle(title);
  box->setText(title);
  box->setInformativeText(message);

  const bool destructive = kind == ConfirmationKind::destructive;
  QPushButton* act = box->addButton(action, destructive ? QMessageBox::DestructiveRole : QMessageBox::AcceptRole);
  act->setObjectName(QStringLiteral("confirmButton"));
  QPushButton* cancel = box->addButton(uiText("Cancel"), QMessageBox::RejectRole);
  cancel->setObjectName(QStringLiteral("cancelButton"));
  box->setEscapeButton(cancel);
  // For a destructive action Return falls on Cancel, so a hasty key press destroys nothing;
  // otherwise it confirms.
  box->setDefaultButton(destructive ? cancel : act);

  QObject::connect(box, &QMessageBox::buttonClicked, box, [act, confirmed = std::move(confirmed)](QAbstractButton* b) {
    // Cancel and Escape arrive here as the other button; an empty callback just lets the box
    // close.
    if (b == act && confirmed) confirmed();
  });
  box->open();
  return box;
}

}  // namespace tidemark
