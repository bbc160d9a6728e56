// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <deque>
#include <functional>

#include "ui/screens/results/category_detail_view.h"
#include "ui/screens/screen_factory.h"

class QDialog;
class QLabel;
class QPushButton;
class QShortcut;
class QTimer;

namespace tidemark {

class InsetList;

// What a scan found: how much the selection frees, the categories to clean
// and to check, other ways to save space, and the cleanup behind a
// confirmation. Its own state is only the open detail sheet, the pending
// confirmation and the rows still to build; everything else is the model's.
class ResultsView : public QWidget {
  Q_OBJECT

 public:
  // Built at once, the screen has all its rows when constructed. Built over
  // turns, it adds one row per turn of the event loop, out of sight, and
  // shows them all together once the last is in, so the window never waits
  // for the whole list in one go.
  enum class RowBuild { atOnce, overTurns };

  explicit ResultsView(const ScreenContext& context, QWidget* parent = nullptr, RowBuild rowBuild = RowBuild::atOnce);

  // Every row of the model's current results is in the list and shown.
  bool rowsComplete() const;

  // The open detail sheet and confirmation, when shown.
  CategoryDetailView* detail() const { return detail_; }
  QMessageBox* confirmation() const { return confirmation_; }

  void showDetails(const CategoryResult& result);
  void confirmCleanup();

 private:
  QWidget* makeHeader();
  QWidget* makeBottomBar();
  void fillList();
  void buildNextRow();
  void putBarAfterRows();
  void updateSelectionTexts();
  void addCategorySection(const QString& header, const QString& objectName, RiskLevel risk);
  QWidget* makeCategoryRow(const AppModel::ScannedCategory& category, QWidget* panel);
  // Return belongs to an open sheet or confirmation while one is shown.
  void holdReturnWhileOpen(QDialog* dialog);

  AppModel& model_;
  bool reduceMotion_;
  QLabel* title_ = nullptr;
  QLabel* subtitle_ = nullptr;
  InsetList* list_ = nullptr;
  QPushButton* startOver_ = nullptr;
  QPushButton* cleanUp_ = nullptr;
  QList<QShortcut*> returnKeys_;
  RowBuild rowBuild_;
  QTimer* nextRow_;
  // Rows still to make. They point into the model's results, so they are
  // dropped whenever the results change.
  std::deque<std::function<QWidget*()>> pendingRows_;
  QPointer<CategoryDetailView> detail_;
  QPointer<QMessageBox> confirmation_;
};

// Draws the icons of the rows a scan's results may show, off the window's
// thread while the scan runs, so building the results screen does not wait
// for them. `where` stands for the screen's palette and pixel ratio.
void prepareResultsIcons(const AppModel& model, const QWidget& where);

}  // namespace tidemark
