// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractListModel>

#include <cstdint>
#include <filesystem>
#include <set>
#include <vector>

#include "removal/drop_review.h"
#include "rules/home_layout.h"
#include "ui/kit/item_row_delegate.h"

namespace tidemark {

// A drop review as the rows of one list: per group a header and its entries,
// then a header and a row per rejection. Holds the screen's own selection of
// item URLs, so an item listed in two groups is ticked in both at once.
class DropReviewRows : public QAbstractListModel {
  Q_OBJECT

 public:
  using Selection = std::set<std::filesystem::path>;

  enum class Kind { groupHeader, entry, rejectedHeader, rejected };
  // Besides the roles of ItemRowDelegate.
  enum Role {
    kindRole = ItemRowDelegate::firstFreeRole,  // Kind, as an int
    urlRole,                                    // the entry's or rejection's path
    firstInSectionRole,                         // true on the first row under a header
    lastInSectionRole,                          // true on the last row of a section
  };

  // `texts` word the rejections for the home's platform.
  DropReviewRows(DropReview review, Selection selection, QObject* parent = nullptr,
                 const PlatformTexts& texts = HomeLayout::macosTexts());

  const DropReview& review() const { return review_; }
  const Selection& selection() const { return selection_; }
  // What the selected entries take, an item listed twice counted twice.
  std::int64_t selectedSize() const { return review_.selectedSize(selection_); }
  void setSelected(const std::filesystem::path& url, bool on);

  Kind kind(const QModelIndex& index) const { return row(index).kind; }
  const DropEntry& entry(const QModelIndex& index) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 signals:
  void selectionChanged();

 private:
  struct Row {
    Kind kind;
    int group = -1;  // the group of a header or entry
    int item = -1;   // the entry within its group, or the rejection
  };

  const Row& row(const QModelIndex& index) const { return rows_[static_cast<std::size_t>(index.row())]; }
  const DropGroup& group(const Row& row) const { return review_.groups[static_cast<std::size_t>(row.group)]; }
  const RejectedDrop& rejection(const Row& row) const { return review_.rejected[static_cast<std::size_t>(row.item)]; }
  bool isItem(int row) const;
  QVariant headerRowData(const Row& row, int role) const;
  QVariant entryData(const DropEntry& entry, int role) const;
  QVariant rejectionData(const RejectedDrop& rejected, int role) const;

  DropReview review_;
  Selection selection_;
  PlatformTexts texts_;
  std::vector<Row> rows_;
};

// Why an input cannot be removed, as the review says it.
QString rejectionText(RejectedDrop::Reason reason, const PlatformTexts& texts = HomeLayout::macosTexts());
// The same, with the command the user can run instead where there is one.
QString rejectionText(const RejectedDrop& rejected, const PlatformTexts& texts = HomeLayout::macosTexts());

}  // namespace tidemark
