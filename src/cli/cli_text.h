#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "removal/drop_review.h"
#include "rules/cleanup_report.h"

namespace tidemark {
class AppModel;
}

namespace tidemark::cli {

// Plain-text output of each command, for people at a terminal.
void printScan(const AppModel& model, std::ostream& out);
void printPlan(const AppModel& model, std::ostream& out);
void printReport(const CleanupReport& report, std::ostream& out);
void printReview(const DropReview& review, std::ostream& out);
void printTrash(const std::vector<CleanupLogEntry>& entries, bool removed, std::int64_t freed, std::ostream& out);

}  // namespace tidemark::cli
