// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <ostream>
#include <string>

#include "clean/cleaner.h"
#include "cli/cleanup_choice.h"
#include "cli/path_review.h"
#include "cli/shown_categories.h"
#include "rules/category_rule.h"
#include "rules/cleanup_item.h"
#include "rules/cleanup_report.h"

namespace tidemark {
class AppModel;
}

namespace tidemark::cli {

// Keys keep the order they are written in, as the output is documented.
using Json = nlohmann::ordered_json;

// The catalogue's categories: id, title, risk and action.
Json catalogueJson(const std::vector<CategoryRule>& rules);
Json scopeJson(const CleanupScope& scope);
// The scan's outcome as the model holds it after the scan; each category
// lists the items not yours as skipped.
Json scanJson(const AppModel& model);
// Items left out as not yours: the item's fields and the reason "notYours".
Json skippedJson(const std::vector<CleanupItem>& items);
// A cleanup's report in the history's form, but dated in ISO 8601, with the
// items it left out as not yours and the categories it left alone.
Json reportJson(const CleanupReport& report, const LeftOut& leftOut);
// UTC, to the second: "2026-12-16T23:58:16Z".
std::string isoDate(std::chrono::system_clock::time_point date);
// The review's groups and entries; `rejected` holds the refused inputs, then
// the missing ones with the reason "missing".
Json reviewJson(const PathReview& pathReview);
// The cleanups with items still in the Trash: number, date (UTC, ISO 8601)
// and the items as the history holds them.
Json cleanupsJson(const std::vector<ListedCleanup>& cleanups);
// One element of that list, written as it is made: a cleanup of a hundred
// thousand items never stands in memory as JSON.
void writeCleanupJson(const ListedCleanup& cleanup, std::ostream& out);

// What a removal from the Trash did: the entries entirely gone, the
// failures, the bytes freed, the entries partly deleted (each entry with how
// much of it went and its failure) and the places left alone.
Json trashRemovalJson(const TrashRemoval& removal);

// Lists in the history's own forms (plain JSON).
nlohmann::json failuresJson(const std::vector<CleanupFailure>& failures);
nlohmann::json entriesJson(const std::vector<CleanupLogEntry>& entries);

// Compact text; bytes that are not UTF-8 (Linux file names) become U+FFFD
// rather than failing the whole output.
std::string dumpJson(const Json& json);
std::string dumpJson(const nlohmann::json& json);

}  // namespace tidemark::cli
