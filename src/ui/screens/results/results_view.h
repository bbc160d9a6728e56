#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include "ui/screens/results/category_detail_view.h"
#include "ui/screens/screen_factory.h"

class QDialog;
class QLabel;
class QPushButton;
class QShortcut;

namespace tidemark {

class InsetList;

// What a scan found: how much the selection frees, the categories to clean
// and to check, other ways to save space, and the cleanup behind a
// confirmation. Its own state is only the open detail sheet and the pending
// confirmation; everything else is the model's.
class ResultsView : public QWidget {
  Q_OBJECT

 public:
  explicit ResultsView(const ScreenContext& context, QWidget* parent = nullptr);

  // The open detail sheet and confirmation, when shown.
  CategoryDetailView* detail() const { return detail_; }
  QMessageBox* confirmation() const { return confirmation_; }

  void showDetails(const CategoryResult& result);
  void confirmCleanup();

 private:
  QWidget* makeHeader();
  QWidget* makeBottomBar();
  void fillList();
  void updateSelectionTexts();
  void addCategorySection(const QString& header, const QString& objectName,
                          const std::vector<const CategoryResult*>& results);
  // Return belongs to an open sheet or confirmation while one is shown.
  void holdReturnWhileOpen(QDialog* dialog);

  AppModel& model_;
  bool reduceMotion_;
  QLabel* title_ = nullptr;
  QLabel* subtitle_ = nullptr;
  InsetList* list_ = nullptr;
  QPushButton* cleanUp_ = nullptr;
  QList<QShortcut*> returnKeys_;
  QPointer<CategoryDetailView> detail_;
  QPointer<QMessageBox> confirmation_;
};

// Draws the icons of the rows a scan's results may show, off the window's
// thread while the scan runs, so building the results screen does not wait
// for them. `where` stands for the screen's palette and pixel ratio.
void prepareResultsIcons(const AppModel& model, const QWidget& where);

}  // namespace tidemark
