// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/screens/results/cleanup_confirmation.h"

#include <QMessageBox>

#include "model/app_model.h"
#include "ui/kit/confirmation_dialog.h"
#include "ui/kit/ui_text.h"

namespace tidemark {

namespace {

// Words the question that is asked before a cleanup and opens it as a message box. Whether the
// selection would be moved to the Trash, deleted or both decides the title, message, button text
// and kind, which travel together in this struct from questionFor to openCleanupConfirmation.
struct Question {
  QString title;
  QString message;
  QString action;
  ConfirmationKind kind;
};

// Deleting for good is said first, and is never the default; when items
// also go to the Trash, the message says how much of each.
Question questionFor(const AppModel& model) {
  const ResultSelection::Removal removal = model.selectionRemoval();
  // This case is for a selection that only deletes. As soon as something is also moved, the
  // regular question below is asked.
  if (removal.deletes && !removal.moves) {
    return {Tidemark::tr("Delete %1 permanently?").arg(byteCountText(removal.deletedBytes)),
            Tidemark::tr("Items that are already in the Trash will be deleted permanently. This can't be undone."),
            Tidemark::tr("Delete Permanently"), ConfirmationKind::destructive};
  }
  // The title names the size of the whole selection in both remaining cases; only the mixed
  // message splits it into a moved and a deleted part.
  const QString title = Tidemark::tr("Clean up %1?").arg(byteCountText(model.selectedBytes()));
  if (removal.deletes) {
    return {title,
            Tidemark::tr("%1 will be moved to the Trash, so you can still restore it. "
                         "%2 already in the Trash will be deleted permanently.")
                .arg(byteCountText(removal.movedBytes), byteCountText(removal.deletedBytes)),
            Tidemark::tr("Clean Up"), ConfirmationKind::regular};
  }
  // An empty selection would also end up here, but ResultsView::confirmCleanup returns before
  // asking when nothing is selected.
  return {title, Tidemark::tr("Selected items will be moved to the Trash, so you can still restore them."),
          Tidemark::tr("Clean Up"), ConfirmationKind::regular};
}

}  // namespace

QMessageBox* openCleanupConfirmation(AppModel& model, QWidget* parent) {
  const Question question = questionFor(model);
  // The callback holds the model by reference, so the model has to outlive the box. The box is
  // returned so that the caller can follow its closing.
  QMessageBox* box = askToConfirm(parent, question.title, question.message, question.action, question.kind,
                                  [&model] { model.cleanSelection(); });
  box->setObjectName(QStringLiteral("cleanUpConfirmation"));
  return box;
}

}  // namespace tidemark
