#pragma once

#include <QString>
#include <QWidget>

#include <vector>

#include "rules/cleanup_report.h"
#include "rules/home_layout.h"

class QLabel;
class QListView;
class QStandardItemModel;
class QToolButton;

namespace tidemark {

// Why an item could not be removed, in the user's words: a known kind has its
// own sentence (worded for the home's layout); any other failure shows the
// reason it came with, unchanged.
QString failureReasonText(const CleanupFailure& failure, const HomeLayout& layout = {});

// The items a cleanup could not remove: a count, and behind "Show details"
// one entry per failure (its name and the reason). The entries are painted
// by a list view, so thousands of failures cost no more than a few.
class FailureList : public QWidget {
  Q_OBJECT

 public:
  explicit FailureList(QWidget* parent = nullptr);

  // Keeps the disclosure as it is when the failures did not change.
  void setFailures(const std::vector<CleanupFailure>& failures, const HomeLayout& layout = {});

  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void setExpanded(bool expanded);
  void fitDetailsHeight();

  std::vector<CleanupFailure> failures_;
  QLabel* countLabel_;
  QToolButton* disclosure_;
  QListView* details_;
  QStandardItemModel* entries_;
};

}  // namespace tidemark
