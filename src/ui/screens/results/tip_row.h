// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

#include <vector>

namespace tidemark {

// One entry of "More ways to save space".
struct Tip {
  QString id;
  QString symbol;
  // The text keys, "tip.<id>.title" and "tip.<id>.body"; a missing
  // translation shows the key itself.
  const char* title;
  const char* body;
  bool opensStorageSettings = false;
};

// The fixed list of tips, in the order shown.
const std::vector<Tip>& tips();

// A tip: icon, title, advice, and "Open Settings" where the tip has it.
class TipRow : public QWidget {
  Q_OBJECT

 public:
  explicit TipRow(const Tip& tip, QWidget* parent = nullptr);
};

}  // namespace tidemark
