// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include "model/app_model.h"

namespace tidemark {

// Keeps a button or an action enabled exactly while the model allows what it
// starts (canScan, canAcceptDrop), so no control offers work the model would
// refuse without a word.
template <typename Control>
void enableWhile(Control* control, AppModel& model, bool (AppModel::*allowed)() const,
                 void (AppModel::*allowedChanged)()) {
  auto follow = [control, &model, allowed] { control->setEnabled((model.*allowed)()); };
  QObject::connect(&model, allowedChanged, control, follow);
  follow();
}

}  // namespace tidemark
