// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rules/home_layout.h"
#include "ui/kit/grouped_section.h"

class QButtonGroup;
class QLabel;

namespace tidemark {

class StoredSettings;

// The settings window's choice of home layout: the stored choice, which
// applies from the next start, and the layout this start uses.
class LayoutChoiceSection : public GroupedSection {
  Q_OBJECT

 public:
  LayoutChoiceSection(StoredSettings& settings, const LayoutChoice& inUse, QWidget* parent = nullptr);

 private:
  void showChoice();

  StoredSettings& settings_;
  LayoutChoice inUse_;
  QButtonGroup* options_;
  QLabel* note_;
};

}  // namespace tidemark
