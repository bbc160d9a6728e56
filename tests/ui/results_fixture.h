// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

#include "model/model_fixture.h"
#include "model/stored_settings.h"
#include "ui/screens/results/category_row.h"
#include "ui/screens/results/results_view.h"

namespace tidemark::test {

// A results screen over a model that has scanned a small home.
class ResultsTest : public ModelTest {
 protected:
  // Scans with the rules written so far and shows the results screen.
  void showResults() {
    model = makeModel();
    model->startScan();
    ASSERT_TRUE(waitForPhase(*model, AppModel::Phase::results));
    view = std::make_unique<ResultsView>(ScreenContext{*model, settings, true});
    view->resize(680, 600);
    view->show();
    ASSERT_TRUE(activate());
  }

  // What the window manager does when a sheet or dialog closes.
  [[nodiscard]] bool activate() const {
    QApplication::setActiveWindow(view.get());
    return QTest::qWaitForWindowActive(view.get());
  }

  // Items of a category: files directly in `folder` below the home.
  void makeItems(const std::string& folder, int count, std::int64_t bytes = 4096) {
    for (int i = 0; i < count; ++i) makeFile(home() / folder / ("item" + std::to_string(i)), bytes);
  }

  template <typename T = QWidget>
  T* find(const QString& name) const {
    return view->findChild<T*>(name);
  }
  CategoryRow* row(const QString& id) const { return find<CategoryRow>(QStringLiteral("categoryRow.") + id); }
  QCheckBox* checkBox(const QString& id) const {
    return row(id)->findChild<QCheckBox*>(QStringLiteral("categoryCheckBox"));
  }
  QString title() const { return find<QLabel>(QStringLiteral("resultsTitle"))->text(); }
  QPushButton* cleanUp() const { return find<QPushButton>(QStringLiteral("cleanUpButton")); }

  QTemporaryDir settingsDir;
  StoredSettings settings{settingsDir.filePath(QStringLiteral("settings.ini"))};
  std::unique_ptr<AppModel> model;
  std::unique_ptr<ResultsView> view;
};

}  // namespace tidemark::test
