#include "ui/screens/results/cleanup_confirmation.h"

#include <QMessageBox>

#include "model/app_model.h"
#include "ui/kit/confirmation_dialog.h"
#include "ui/kit/ui_text.h"

namespace tidemark {

QMessageBox* openCleanupConfirmation(AppModel& model, QWidget* parent) {
  const QString message =
      model.selectionDeletesPermanently()
          ? Tidemark::tr(
                "Selected items will be moved to the Trash, so you can still restore them. "
                "Items that are already in the Trash will be deleted permanently.")
          : Tidemark::tr("Selected items will be moved to the Trash, so you can still restore them.");
  QMessageBox* box =
      askToConfirm(parent, Tidemark::tr("Clean up %1?").arg(byteCountText(model.selectedBytes())), message,
                   Tidemark::tr("Clean Up"), ConfirmationKind::regular, [&model] { model.cleanSelection(); });
  box->setObjectName(QStringLiteral("cleanUpConfirmation"));
  return box;
}

}  // namespace tidemark
