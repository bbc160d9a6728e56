// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QScrollArea>
#include <QWidget>

class QVBoxLayout;

namespace tidemark {

// Metrics the rows of the inset lists share.
inline constexpr int kListRowInset = 12;     // from the panel's sides
inline constexpr int kListRowPadding = 6;    // above and below a row
inline constexpr int kListLineSpacing = 2;   // between a row's title and the line under it
inline constexpr int kListMargin = 20;       // around the panels
inline constexpr int kListCornerRadius = 8;  // of a panel
inline constexpr int kListSectionSpacing = 18;
inline constexpr int kListHeaderGap = 6;  // between a section's header and its panel

// A rounded panel holding rows one under the other, with a hairline between
// two rows.
class InsetPanel : public QWidget {
  Q_OBJECT

 public:
  explicit InsetPanel(QWidget* parent = nullptr);

  void addRow(QWidget* row);
  // Rows span the panel edge to edge (a list view that paints its own rows).
  void setFlush();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QVBoxLayout* rows_;
};

// `list` in a flush panel, `sidePadding` from the returned frame's sides.
QWidget* framedListPanel(QWidget* list, int sidePadding, QWidget* parent);

// A scrolling list in the inset style: sections one under the other, each a
// header over a rounded panel of rows.
class InsetList : public QScrollArea {
  Q_OBJECT

 public:
  explicit InsetList(QWidget* parent = nullptr);

  // Adds a section at the end and returns the panel that takes its rows.
  InsetPanel* addSection(const QString& header, const QString& objectName);
  // Removes every section.
  void clear();

 private:
  QWidget* content_;
  QVBoxLayout* sections_;
};

}  // namespace tidemark
