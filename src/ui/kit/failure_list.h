// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

#include <string>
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
  // One item of the list: its path (the name is shown, the whole path in a
  // tooltip) and what to say about it.
  struct Entry {
    std::string path;
    QString reason;
    bool operator==(const Entry&) const = default;
  };

  explicit FailureList(QWidget* parent = nullptr);

  // Keeps the disclosure as it is when the failures did not change.
  void setFailures(const std::vector<CleanupFailure>& failures, const HomeLayout& layout = {});
  // Any items under a heading of their own ("2 items stayed in the
  // Trash."), as above; true when the entries changed.
  void setHeading(const QString& heading);
  bool setEntries(std::vector<Entry> entries);
  void setExpanded(bool expanded);

  QSize sizeHint() const override;

 protected:
  // The entries wrap to the width of the list itself, which the layout
  // sets only after this widget's own resize: they are measured again then.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fitDetailsHeight();

  std::vector<CleanupFailure> failures_;
  std::vector<Entry> shown_;
  QLabel* countLabel_;
  QToolButton* disclosure_;
  QListView* details_;
  QStandardItemModel* entries_;
};

}  // namespace tidemark
