// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileDialog>

#include <filesystem>
#include <vector>

namespace tidemark {

class AppModel;

// The open panel for items to remove: files, folders and app bundles alike,
// several at once. The confirm button takes what is selected, folders too;
// a double click still opens a folder.
class ItemChooser : public QFileDialog {
  Q_OBJECT

 public:
  ItemChooser(const std::filesystem::path& startFolder, QWidget* parent = nullptr);

  std::vector<std::filesystem::path> chosen() const { return chosen_; }

  void accept() override;

 private:
  std::vector<std::filesystem::path> chosen_;
};

// Where the panel opens: /Applications when there is one, else the home's
// Applications folder, else the home.
std::filesystem::path chooserStartFolder(const std::filesystem::path& home);

// Makes the model's "Choose Items to Remove…" show the panel over `parent`.
void installItemChooser(AppModel& model, QWidget* parent);

}  // namespace tidemark
