/*
 * Asks before the model's selection is cleaned, and starts the cleaning only from the Clean Up
 * button. The box is opened, not run: the function returns at once and the answer arrives later as
 * a click.
 */
#include "ui/cleanup_confirmation.h"

#include <QMessageBox>
#include <QPushButton>

#include "model/app_model.h"
#include "ui/size_text.h"
#include "ui/ui_text.h"

namespace tidemark {

QMessageBox* openCleanupConfirmation(AppModel& model, QWidget* parent) {
  auto* box = new QMessageBox(parent);
  box->setObjectName(QStringLiteral("cleanUpConfirmation"));
  // The box deletes itself once closed, so the returned pointer is good only until then.
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::WindowModal);
  box->setIcon(QMessageBox::Question);
  const QString title = uiText("Clean up %1?").arg(sizeText(model.selectedBytes()));
  box->setWindowTitle(title);
  box->setText(title);
  box->setInformativeText(model.selectionDeletesPermanently()
                              ? uiText("Selected items will be moved to the Trash, so you can still restore them. "
                                       "Items that are already in the Trash will be deleted permanently.")
                              : uiText("Selected items will be moved to the Trash, so you can still restore them."));
  QPushButton* cleanUp = box->addButton(uiText("Clean Up"), QMessageBox::AcceptRole);
  cleanUp->setObjectName(QStringLiteral("confirmCleanUpButton"));
  QPushButton* cancel = box->addButton(uiText("Cancel"), QMessageBox::RejectRole);
  cancel->setObjectName(QStringLiteral("cancelCleanUpButton"));
  box->setDefaultButton(cleanUp);
  box->setEscapeButton(cancel);
  // With the model as context the connection ends if the model is destroyed first, so the captured
  // reference is not used after it.
  QObject::connect(cleanUp, &QPushButton::clicked, &model, [&model] { model.cleanSelection(); });
  box->open();
  return box;
}

}  // namespace tidemark
