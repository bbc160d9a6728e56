// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rules/home_layout.h"
#include "ui/screens/home/home_panel.h"

class QPushButton;

namespace tidemark {

class StoredSettings;

// Says, until the user answers, that the home looks like a macOS home read
// with the Linux layout, and offers the macOS layout (from the next start) or
// keeping the Linux one. Answered, it stays away: the answer is stored.
class LayoutNoteBanner : public HomePanel {
  Q_OBJECT

 public:
  LayoutNoteBanner(StoredSettings& settings, const LayoutChoice& inUse, QWidget* parent = nullptr);

  // Whether there is something to say.
  bool isWanted() const;

 signals:
  void wantedChanged();

 private:
  void showAnswer();

  StoredSettings& settings_;
  LayoutChoice inUse_;
  QPushButton* useMacos_;
};

}  // namespace tidemark
