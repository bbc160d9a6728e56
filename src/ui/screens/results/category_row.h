// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <memory>

#include "rules/cleanup_item.h"

class QCheckBox;
class QLabel;

namespace tidemark {

class AppModel;

// One category of the results: a checkbox that is ticked when every item is
// selected and mixed when some are, the category's icon, title and
// description, its size (what is selected of it when that is only a part)
// and "Details". Holds the category as the model's results have it, without a
// copy of its items.
class CategoryRow : public QWidget {
  Q_OBJECT

 public:
  CategoryRow(AppModel& model, const CategoryResult& result, QWidget* parent = nullptr);

  const CategoryResult& result() const { return *result_; }

 signals:
  void showDetails();

 private:
  void updateSelection();

  AppModel& model_;
  std::shared_ptr<const CategoryResult> result_;
  QCheckBox* checkBox_;
  QLabel* size_ = nullptr;
};

}  // namespace tidemark
