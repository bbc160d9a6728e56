// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QThreadPool>

#include "support/read_override.h"

namespace tidemark::test {

// WithoutReadOverride for work that runs on Qt's shared thread pool: the
// pool's threads are ended when it starts and when it ends, so every thread
// that runs work meanwhile was started without the right.
class PoolWithoutReadOverride {
 public:
  PoolWithoutReadOverride() { QThreadPool::globalInstance()->waitForDone(); }
  ~PoolWithoutReadOverride() { QThreadPool::globalInstance()->waitForDone(); }
  PoolWithoutReadOverride(const PoolWithoutReadOverride&) = delete;
  PoolWithoutReadOverride& operator=(const PoolWithoutReadOverride&) = delete;

 private:
  WithoutReadOverride without_;  // given up before the pool is emptied, taken back after
};

}  // namespace tidemark::test
