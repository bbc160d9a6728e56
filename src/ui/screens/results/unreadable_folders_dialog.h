// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include "rules/home_layout.h"
#include "scan/unreadable_folders.h"

class QListView;

namespace tidemark {

// The folders a scan could not read, one row each: the folder's name over
// the folder that holds it, shown as they are (control and bidirectional
// characters made visible), with a button that shows it in the file
// manager. When more could not be read than are kept by name, says so.
class UnreadableFoldersDialog : public QDialog {
  Q_OBJECT

 public:
  UnreadableFoldersDialog(UnreadableFolders folders, const HomeLayout& layout, QWidget* parent = nullptr);

  QListView* list() const { return list_; }

 private:
  QWidget* makeHeader();
  QWidget* makeList(const HomeLayout& layout);
  QWidget* makeBottomBar();

  UnreadableFolders folders_;
  QListView* list_ = nullptr;
};

}  // namespace tidemark
