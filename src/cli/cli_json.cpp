// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli_json.h"

#include <QDateTime>

#include "cli/shown_categories.h"
#include "model/app_model.h"
#include "model/category_text.h"

namespace tidemark::cli {

namespace {
// Builds the JSON for the catalogue, a scan, a drop review, a cleanup's report, the cleanups in
// the Trash and a removal from it. Item rows start in itemJson, and callers add their own keys.
// Two JSON types meet here: Json keeps keys as they are inserted, while the plain nlohmann::json
// of the history's forms sorts them and is converted when it goes into a Json value. dumpJson
// turns either into text; writeCleanupJson alone writes to a stream.
Json optionalText(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

// These words are part of the output, so changing one changes what readers of the JSON match on.
// The return after the switch serves a value outside the listed cases.
std::string_view rejectionText(RejectedDrop::Reason reason) {
  switch (reason) {
    case RejectedDrop::Reason::systemApp: return "systemApp";
    case RejectedDrop::Reason::thisApp: return "thisApp";
    case RejectedDrop::Reason::appOutsideApplications: return "appOutsideApplications";
    case RejectedDrop::Reason::protectedLocation: return "protectedLocation";
    case RejectedDrop::Reason::debianPackage: return "debianPackage";
    case RejectedDrop::Reason::systemFlatpak: return "systemFlatpak";
    case RejectedDrop::Reason::snap: return "snap";
    case RejectedDrop::Reason::systemLauncher: return "systemLauncher";
  }
  return "protectedLocation";
}

// The shared start of each item row. "detail" is null rather than absent when the item has none,
// so the key is there in every row.
Json itemJson(const CleanupItem& item) {
  return {{"path", item.url.string()},
          {"name", item.name},
          {"size", item.size},
          {"detail", optionalText(item.detail)},
          {"scope", scopeJson(item.scope)}};
}
}  // namespace

Json catalogueJson(const std::vector<CategoryRule>& rules) {
  Json list = Json::array();
  for (const auto& rule : rules) {
    list.push_back({{"id", rule.id},
                    {"title", categoryText(rule, "title").toStdString()},
                    {"risk", toString(rule.risk)},
                    {"action", toString(rule.action)}});
  }
  return list;
}

// Only an appLeftover scope carries a "bundleID", as in
// {"kind":"appLeftover","bundleID":"org.example.App"}.
Json scopeJson(const CleanupScope& scope) {
  switch (scope.kind) {
    case CleanupScope::Kind::standard: return {{"kind", "standard"}};
    case CleanupScope::Kind::application: return {{"kind", "application"}};
    case CleanupScope::Kind::appLeftover: return {{"kind", "appLeftover"}, {"bundleID", scope.bundleID}};
  }
  return {{"kind", "standard"}};
}

Json scanJson(const AppModel& model) {
  Json categories = Json::array();
  for (const auto& category : shownCategories(model)) {
    Json items = Json::array();
    // A category without findings still gets an empty "items" array. The conditional yields a
    // temporary vector, which the range-for keeps alive until the loop ends.
    for (const auto& item : category.found != nullptr ? category.found->items : std::vector<CleanupItem>{}) {
      Json row = itemJson(item);
      row["selected"] = model.isSelected(item.url);
      items.push_back(std::move(row));
    }
    categories.push_back({{"id", category.rule->id},
                          {"risk", toString(category.rule->risk)},
                          {"action", toString(category.rule->action)},
                          {"items", std::move(items)},
                          {"skipped", skippedJson(category.notYours())},
                          {"leftAloneWhileRunning", category.scanned->runningPrograms}});
  }
  return {{"home", model.home().string()},
          {"layout", toString(model.layout().kind)},
          {"ownBundleID", optionalText(model.options().ownBundleID)},
          {"fullDiskAccess", model.hasFullDiskAccess()},
          {"categories", std::move(categories)},
          {"totalBytes", model.totalBytes()},
          {"selectedBytes", model.selectedBytes()}};
}

Json skippedJson(const std::vector<CleanupItem>& items) {
  Json list = Json::array();
  for (const auto& item : items) {
    Json row = itemJson(item);
    row["reason"] = "notYours";
    list.push_back(std::move(row));
  }
  return list;
}

Json reportJson(const CleanupReport& report, const LeftOut& leftOut) {
  // The history's form is the base. Assigning "date" replaces the value if the form already has
  // that key, and new keys are appended after the existing ones.
  Json json = Json(toJson(report));
  json["date"] = isoDate(report.date);
  json["skipped"] = skippedJson(leftOut.notYours);
  Json leftAlone = Json::array();
  for (const auto& category : leftOut.leftAlone) {
    leftAlone.push_back({{"id", category.rule->id}, {"whileRunning", category.scanned->runningPrograms}});
  }
  json["leftAlone"] = std::move(leftAlone);
  return json;
}

std::string isoDate(std::chrono::system_clock::time_point date) {
  // The cast drops the fraction of a second, so 16.9 s after the epoch becomes 16 and reads
  // 1970-01-01T00:00:16Z. Qt::UTC gives the closing Z and keeps the text independent of the
  // machine's time zone.
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(date.time_since_epoch()).count();
  return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(Qt::ISODate).toStdString();
}

Json reviewJson(const PathReview& pathReview) {
  const DropReview& review = pathReview.review;
  Json groups = Json::array();
  for (const auto& group : review.groups) {
    Json entries = Json::array();
    for (const auto& entry : group.entries) {
      Json row = itemJson(entry.item);
      // itemJson has already written the item's own scope; the entry's scope takes its place under
      // the same key.
      row["scope"] = scopeJson(entry.scope);
      row["preselected"] = entry.isPreselected;
      row["nameMatchOnly"] = entry.isNameMatchOnly;
      row["needsFullDiskAccess"] = entry.needsFullDiskAccess;
      row["otherCopy"] = entry.otherCopy ? Json(entry.otherCopy->string()) : Json(nullptr);
      // Only Linux apps have these; other reviews read as before.
      if (entry.uninstallsFlatpak) row["uninstallsFlatpak"] = *entry.uninstallsFlatpak;
      if (entry.programStays) row["programStays"] = entry.programStays->string();
      entries.push_back(std::move(row));
    }
    groups.push_back({{"id", group.id},
                      {"title", optionalText(group.title)},
                      {"appPath", group.appURL ? Json(group.appURL->string()) : Json(nullptr)},
                      {"bundleID", optionalText(group.bundleID)},
                      {"entries", std::move(entries)}});
    // The icon goes onto the group just pushed, so a group without one has no "icon" key, whereas
    // title, appPath and bundleID are null when absent.
    if (group.icon) groups.back()["icon"] = *group.icon;
  }
  Json rejected = Json::array();
  for (const auto& r : review.rejected) {
    rejected.push_back({{"path", r.url.string()}, {"reason", rejectionText(r.reason)}});
    if (r.command) rejected.back()["command"] = *r.command;
  }
  // Missing paths were never handed to the review, so their reason is written here and not by
  // rejectionText.
  for (const auto& path : pathReview.missing) rejected.push_back({{"path", path.string()}, {"reason", "missing"}});
  return {{"groups", std::move(groups)}, {"rejected", std::move(rejected)}};
}

Json cleanupsJson(const std::vector<ListedCleanup>& cleanups) {
  Json list = Json::array();
  for (const auto& cleanup : cleanups) {
    list.push_back({{"cleanup", cleanup.id},
                    {"date", isoDate(cleanup.date)},
                    {"items", entriesJson(cleanup.entries)},
                    {"disconnected", entriesJson(cleanup.disconnected)}});
  }
  return list;
}

// Writes by hand the object that cleanupsJson builds, with the same four keys in the same order,
// so a change to one belongs in both. Without entries it gives
// {"cleanup":7,"date":"1970-01-01T00:00:16Z","items":[],"disconnected":[]}. The id goes out bare,
// while the date passes through dumpJson to get its quotes.
void writeCleanupJson(const ListedCleanup& cleanup, std::ostream& out) {
  const auto writeEntries = [&out](const std::vector<CleanupLogEntry>& entries) {
    out << '[';
    // The comma comes before each entry but the first, so none trails. Each entry's JSON is a
    // temporary, gone before the next is built.
    for (std::size_t i = 0; i < entries.size(); ++i) out << (i > 0 ? "," : "") << dumpJson(toJson(entries[i]));
    out << ']';
  };
  out << R"({"cleanup":)" << cleanup.id << R"(,"date":)" << dumpJson(Json(isoDate(cleanup.date))) << R"(,"items":)";
  writeEntries(cleanup.entries);
  out << R"(,"disconnected":)";
  writeEntries(cleanup.disconnected);
  out << '}';
}

Json trashRemovalJson(const TrashRemoval& removal) {
  // Each row is the entry's own history form with three more keys, which plain JSON sorts in among
  // the entry's.
  nlohmann::json partly = nlohmann::json::array();
  for (const auto& part : removal.partlyRemoved) {
    nlohmann::json row = toJson(part.entry);
    row["removedBytes"] = part.removedBytes;
    row["removedCount"] = part.removedCount;
    row["failure"] = toJson(part.failure);
    partly.push_back(std::move(row));
  }
  Json leftAlone = Json::array();
  for (const auto& place : removal.leftAlone) {
    // Any reason other than otherFileSystem is reported as movedAway, so a new one needs its own
    // word here.
    leftAlone.push_back({{"path", place.place.string()},
                         {"reason", place.why == LeftAlone::Why::otherFileSystem ? "otherFileSystem" : "movedAway"}});
  }
  return {{"removed", entriesJson(removal.removed)},
          {"failures", failuresJson(removal.failures)},
          {"freedBytes", removal.freedBytes},
          {"partlyRemoved", std::move(partly)},
          {"leftAlone", std::move(leftAlone)}};
}

nlohmann::json failuresJson(const std::vector<CleanupFailure>& failures) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& failure : failures) list.push_back(toJson(failure));
  return list;
}

nlohmann::json entriesJson(const std::vector<CleanupLogEntry>& entries) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& entry : entries) list.push_back(toJson(entry));
  return list;
}

// An indent of -1 keeps the text on one line, and false for ensure_ascii leaves characters beyond
// ASCII as UTF-8 instead of escaping them.
std::string dumpJson(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string dumpJson(const nlohmann::json& json) {
  return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace tidemark::cli
