// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "rules/cleanup_report.h"
#include "rules/home_layout.h"

namespace tidemark {

// What to tell about a move the system refused (a notPermitted failure): the
// layout's advice where it has one (macOS: Full Disk Access), otherwise what
// Linux refused, read from the item as it is now.
QString notPermittedText(const CleanupFailure& failure, const HomeLayout& layout);

}  // namespace tidemark
