// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <filesystem>
#include <functional>
#include <memory>

#include "rules/cleanup_item.h"

class QLabel;
class QListView;

namespace tidemark {

class AppModel;
class CategoryItemsModel;

// The sheet of one category: what it holds and what removing it does, every
// item with its own checkbox, and the category's selected count. Shows the
// category as it was when opened (held, not copied, when it is one of the
// model's results); the ticks follow the model's selection.
class CategoryDetailView : public QDialog {
  Q_OBJECT

 public:
  using Revealer = std::function<void(const std::filesystem::path&)>;

  static constexpr QSize kSize{600, 540};

  CategoryDetailView(AppModel& model, const CategoryResult& result, QWidget* parent = nullptr);

  const CategoryResult& result() const { return *result_; }
  QListView* list() const { return list_; }
  // How an item is shown in the file manager (the desktop's by default).
  void setRevealer(Revealer reveal) { reveal_ = std::move(reveal); }

 private:
  QWidget* makeHeader();
  QWidget* makeList();
  QWidget* makeBottomBar();
  void updateCount();

  AppModel& model_;
  std::shared_ptr<const CategoryResult> result_;
  Revealer reveal_;
  CategoryItemsModel* items_ = nullptr;
  QListView* list_ = nullptr;
  QLabel* count_ = nullptr;
};

}  // namespace tidemark
