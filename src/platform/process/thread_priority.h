// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tidemark {

// Lets the calling thread give way to the program's other threads when they
// compete for a core, so long background work never makes the window wait;
// on an idle core it runs at full speed. (On Linux the priority belongs to
// the thread, not the whole process.)
void yieldToForegroundWork();

}  // namespace tidemark
