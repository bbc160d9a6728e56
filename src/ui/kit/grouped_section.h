// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QVBoxLayout;

namespace tidemark {

// A headed group of rows on a rounded panel, as in grouped forms and inset
// lists; rows are separated by thin lines.
class GroupedSection : public QWidget {
  Q_OBJECT

 public:
  explicit GroupedSection(const QString& title, QWidget* parent = nullptr);

  void addRow(QWidget* row);

 private:
  class Panel;
  Panel* panel_;
  QVBoxLayout* rows_;
};

}  // namespace tidemark
