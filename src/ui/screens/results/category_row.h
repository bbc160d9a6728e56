#pragma once

#include <QWidget>

#include "rules/cleanup_item.h"

class QCheckBox;

namespace tidemark {

class AppModel;

// One category of the results: a checkbox that is ticked when every item is
// selected, the category's icon, title and description, its size and
// "Details".
class CategoryRow : public QWidget {
  Q_OBJECT

 public:
  CategoryRow(AppModel& model, CategoryResult result, QWidget* parent = nullptr);

  const CategoryResult& result() const { return result_; }

 signals:
  void showDetails();

 private:
  void updateCheckBox();

  AppModel& model_;
  CategoryResult result_;
  QCheckBox* checkBox_;
};

}  // namespace tidemark
