// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QEventLoop>
#include <QObject>

#include "model/app_model.h"

namespace tidemark::cli {

// Runs the event loop until `done` holds, checked whenever `signal` fires.
template <typename Signal, typename Done>
void waitFor(AppModel& model, Signal signal, Done done) {
  if (done()) return;
  QEventLoop loop;
  QObject::connect(&model, signal, &loop, [&] {
    if (done()) loop.quit();
  });
  loop.exec();
}

}  // namespace tidemark::cli
