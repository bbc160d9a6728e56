// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include "model/follow_up_outcome.h"
#include "model/follow_up_text.h"
#include "rules/home_layout.h"

class QLabel;

namespace tidemark {

class FailureList;

// What an Undo or a removal from the Trash did: the follow-up's own sentence
// over what it left, each item named with what became of it and why, as the
// command line tells it.
class FollowUpView : public QWidget {
  Q_OBJECT

 public:
  // `withSymbol`: the sentence starts with a symbol of how it went, for a
  // screen that shows none of its own.
  explicit FollowUpView(bool withSymbol, QWidget* parent = nullptr);

  // Without `headline` where the screen's title already says it.
  void present(const FollowUpOutcome& outcome, const HomeLayout& layout, bool headline = true);

 private:
  QWidget* headlineRow_;
  QLabel* headlineIcon_;
  QLabel* headline_;
  FailureList* items_;
  std::vector<FollowUpNote> notes_;
};

// What the window says about one item a follow-up did not carry out in full
// ("Could not put back: something else is in its place").
QString followUpItemText(const FollowUpNote& note, const HomeLayout& layout);

}  // namespace tidemark
