// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include "rules/category_rule.h"

namespace tidemark {

// A category the scan left alone because a program of its runs: its icon,
// title and description, and why in place of its size. Nothing to tick, so
// an empty place where the other rows have their checkbox.
class LeftAloneRow : public QWidget {
  Q_OBJECT

 public:
  LeftAloneRow(const CategoryRule& rule, const QString& why, QWidget* parent = nullptr);
};

}  // namespace tidemark
