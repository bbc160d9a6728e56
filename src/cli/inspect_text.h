#pragma once

#include <ostream>

#include "cli/inspection.h"

namespace tidemark::cli {

// The groups with a tick for each entry that starts selected and, beside an
// unticked one, why; then what it would remove in all, and what was refused.
void printInspection(const Inspection& inspection, std::ostream& out);

}  // namespace tidemark::cli
