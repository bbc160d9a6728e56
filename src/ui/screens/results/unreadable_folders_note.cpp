// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/screens/results/unreadable_folders_note.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "format/number_text.h"
#include "model/app_model.h"
#include "ui/kit/icon_label.h"
#include "ui/kit/stacks.h"
#include "ui/kit/style.h"
#include "ui/kit/ui_text.h"
#include "ui/screens/results/unreadable_folders_dialog.h"

namespace tidemark {

// Tells how many folders the scan could not read and opens the list of them on request. The model
// is the only source: each `resultsChanged` runs refresh(), and the constructor calls it once for
// the state already there. showList() hands the dialog the folders as they are at that moment.
UnreadableFoldersNote::UnreadableFoldersNote(AppModel& model, QWidget* parent) : QWidget(parent), model_(model) {
  setObjectName(QStringLiteral("unreadableFoldersNote"));
  auto* layout = horizontalStack(this, 0);
  text_ = new IconLabel(QStringLiteral("exclamationmark.triangle"), {}, style::TextStyle::callout, this);
  text_->setObjectName(QStringLiteral("unreadableFoldersText"));
  text_->setColour(style::Colour::secondaryText);
  show_ = new QPushButton(Tidemark::tr("Show"), this);
  show_->setObjectName(QStringLiteral("showUnreadableFoldersButton"));
  style::makeLink(show_);
  connect(show_, &QPushButton::clicked, this, &UnreadableFoldersNote::showList);
  layout->addStretch();
  layout->addWidget(text_);
  layout->addWidget(show_);
  layout->addStretch();

  connect(&model_, &AppModel::resultsChanged, this, &UnreadableFoldersNote::refresh);
  refresh();
}

void UnreadableFoldersNote::refresh() {
  const std::size_t count = model_.unreadableFolders().count;
  setVisible(count > 0);
  // Zero also takes the plural wording, but the note is hidden then.
  text_->setText(count == 1 ? Tidemark::tr("1 folder could not be read.")
                            : Tidemark::tr("%1 folders could not be read.")
                                  .arg(QString::fromStdString(formatInteger(static_cast<std::int64_t>(count)))));
  // "Show" on its own does not tell a screen reader user what would be shown.
  show_->setAccessibleName(Tidemark::tr("Show the folders that could not be read"));
}

UnreadableFoldersDialog* UnreadableFoldersNote::dialog() const {
  // The cast holds because showList() alone sets `dialog_`, and only to this type. A null pointer
  // stays null.
  return static_cast<UnreadableFoldersDialog*>(dialog_.data());
}

void UnreadableFoldersNote::showList() {
  // Allows one list at a time. The count is checked too, because this method is public and can be
  // called while the button is hidden.
  if (dialog_ || model_.unreadableFolders().count == 0) return;
  auto* dialog = new UnreadableFoldersDialog(model_.unreadableFolders(), model_.layout(), window());
  // Closing destroys the dialog, which clears the QPointer and lets showList() open a new one.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->open();
  dialog_ = dialog;
}

}  // namespace tidemark
