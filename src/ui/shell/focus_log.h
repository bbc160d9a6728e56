// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tidemark {

// Logs the object name of each widget that takes the keyboard focus
// ("focus: doneButton"), silent unless enabled with
// QT_LOGGING_RULES="tidemark.focus.info=true": lets a run in a real window
// follow where Tab goes.
void logFocusChanges();

}  // namespace tidemark
