#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "removal/drop_review.h"
#include "rules/cleanup_item.h"

namespace tidemark {
class AppModel;
}

namespace tidemark::cli {

nlohmann::json scopeJson(const CleanupScope& scope);
// The scan's outcome as the model holds it after the scan.
nlohmann::json scanJson(const AppModel& model);
nlohmann::json reviewJson(const DropReview& review);

// Compact text; bytes that are not UTF-8 (Linux file names) become U+FFFD
// rather than failing the whole output.
std::string dumpJson(const nlohmann::json& json);

}  // namespace tidemark::cli
