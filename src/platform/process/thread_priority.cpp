// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/process/thread_priority.h"

#include <sys/resource.h>
#include <unistd.h>

namespace tidemark {

namespace {
// Higher niceness means a smaller share of a contested core; 0 is the default, 19 the weakest.
constexpr int kBackgroundNiceness = 5;
}  // namespace

void yieldToForegroundWork() { setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kBackgroundNiceness); }

}  // namespace tidemark
