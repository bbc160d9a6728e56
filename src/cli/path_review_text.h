// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>

#include "cli/path_review.h"

namespace tidemark::cli {

// The groups with a tick for each entry that starts selected and, beside an
// unticked one, why; then what it would remove in all, and what was refused.
void printPathReview(const PathReview& pathReview, std::ostream& out);

}  // namespace tidemark::cli
