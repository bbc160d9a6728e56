// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell/item_chooser.h"

#include <QFile>

#include "model/app_model.h"
#include "ui/kit/ui_text.h"

namespace tidemark {

ItemChooser::ItemChooser(const std::filesystem::path& startFolder, QWidget* parent) : QFileDialog(parent) {
  setObjectName(QStringLiteral("itemChooser"));
  // Qt's own dialog, since the desktop's cannot pick files and folders at once.
  setOption(QFileDialog::DontUseNativeDialog);
  setFileMode(QFileDialog::ExistingFiles);
  setAcceptMode(QFileDialog::AcceptOpen);
  setDirectory(QFile::decodeName(startFolder.c_str()));
  // A window title, not a sentence: no full stop.
  setWindowTitle(Tidemark::tr("Choose apps, files or folders to remove"));
  setLabelText(QFileDialog::Accept, Tidemark::tr("Choose"));
}

void ItemChooser::accept() {
  chosen_.clear();
  for (const QString& file : selectedFiles()) {
    // exists() follows links and is false for a broken one; isSymLink() keeps such a link in the
    // answer.
    if (QFileInfo(file).exists() || QFileInfo(file).isSymLink()) {
      chosen_.emplace_back(QFile::encodeName(file).toStdString());
    }
  }
  // A folder is an answer here, not a place to go into.
  if (chosen_.empty()) return QFileDialog::accept();
  // Passes over QFileDialog::accept(), which would enter a selected folder and stay open.
  QDialog::accept();
}

std::filesystem::path chooserStartFolder(const std::filesystem::path& home) {
  std::error_code ec;
  for (const auto& folder : {std::filesystem::path("/Applications"), home / "Applications"}) {
    // With the error code an unreadable folder counts as absent instead of throwing.
    if (std::filesystem::is_directory(folder, ec)) return folder;
  }
  return home;
}

void installItemChooser(AppModel& model, QWidget* parent) {
  // Model and parent are captured without ownership and must be alive whenever the model calls
  // this.
  model.setItemChooser([&model, parent] {
    ItemChooser chooser(chooserStartFolder(model.home()), parent);
    if (chooser.exec() != QDialog::Accepted) return std::vector<std::filesystem::path>{};
    return chooser.chosen();
  });
}

}  // namespace tidemark
