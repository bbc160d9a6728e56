#include "cli/cli_text.h"

#include <algorithm>
#include <iomanip>

#include "format/byte_count.h"
#include "model/app_model.h"
#include "model/category_text.h"
#include "cli/terminal_quote.h"

namespace tidemark::cli {

namespace {
std::string shown(const std::filesystem::path& path) { return quoteForTerminal(path.native()); }

std::string title(const CategoryRule& rule) { return categoryText(rule, "title").toStdString(); }

const char* actionText(CleanupAction action) {
  return action == CleanupAction::deletePermanently ? "delete for good" : "move to Trash";
}

std::string plural(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

void printFailures(const std::vector<CleanupFailure>& failures, const char* lead, std::ostream& out) {
  for (const auto& failure : failures) out << lead << shown(failure.path) << " (" << failure.reason << ")\n";
}
// One row per entry; returns their total size.
std::int64_t printTrashRows(const std::vector<CleanupLogEntry>& entries, std::ostream& out) {
  std::int64_t total = 0;
  for (const auto& entry : entries) {
    total += entry.size;
    out << std::setw(10) << formatByteCount(entry.size) << "  " << shown(entry.trashedPath.value_or(entry.originalPath))
        << '\n';
  }
  return total;
}
}  // namespace

std::string itemCount(std::size_t n) { return plural(n, "item", "items"); }

void printCatalogue(const std::vector<CategoryRule>& rules, std::ostream& out) {
  if (rules.empty()) {
    out << "The catalogue has no categories.\n";
    return;
  }
  std::size_t idWidth = 2;
  std::size_t titleWidth = 5;
  for (const auto& rule : rules) {
    idWidth = std::max(idWidth, rule.id.size());
    titleWidth = std::max(titleWidth, title(rule).size());
  }
  const auto row = [&](std::string_view id, std::string_view name, std::string_view risk, std::string_view action) {
    out << std::left << std::setw(static_cast<int>(idWidth + 2)) << id << std::setw(static_cast<int>(titleWidth + 2))
        << name << std::setw(8) << risk << action << std::right << '\n';
  };
  row("ID", "TITLE", "RISK", "ACTION");
  for (const auto& rule : rules) row(rule.id, title(rule), toString(rule.risk), actionText(rule.action));
}

void printScan(const AppModel& model, std::ostream& out) {
  if (model.results().empty()) out << "Nothing found.\n";
  for (const auto& result : model.results()) {
    const bool preselected = model.selectedCount(result) > 0;
    std::int64_t size = 0;
    for (const auto& item : result.items) size += item.size;
    out << (preselected ? "* " : "  ") << std::left << std::setw(36) << title(result.rule) << std::right
        << std::setw(12) << plural(result.items.size(), "item", "items") << std::setw(12) << formatByteCount(size)
        << '\n';
  }
  out << "\nFound " << formatByteCount(model.totalBytes()) << "; " << formatByteCount(model.selectedBytes())
      << " recommended (*).\n";
}

void printPlan(const AppModel& model, std::ostream& out) {
  std::size_t count = 0;
  for (const auto& result : model.results()) {
    const char* verb = result.rule.action == CleanupAction::deletePermanently ? "delete" : "trash ";
    for (const auto& item : result.items) {
      if (!model.isSelected(item.url)) continue;
      out << verb << "  " << std::setw(10) << formatByteCount(item.size) << "  " << shown(item.url) << '\n';
      ++count;
    }
  }
  out << "\nWould remove " << plural(count, "item", "items") << ", " << formatByteCount(model.selectedBytes())
      << ". Nothing was changed; add --yes to clean.\n";
}

void printReport(const CleanupReport& report, std::ostream& out) {
  out << "Moved " << plural(report.trashed.size(), "item", "items") << " to the Trash ("
      << formatByteCount(trashedBytes(report)) << "); deleted " << formatByteCount(report.deletedBytes) << " for good.\n";
  printFailures(report.failures, "Failed: ", out);
}

void printTrash(const std::vector<CleanupLogEntry>& entries, std::ostream& out) {
  const std::int64_t total = printTrashRows(entries, out);
  out << plural(entries.size(), "item", "items") << " still in the Trash, " << formatByteCount(total) << ".\n";
}

void printRemovalPlan(const std::vector<CleanupLogEntry>& entries, std::ostream& out) {
  const std::int64_t total = printTrashRows(entries, out);
  out << "\nWould delete " << itemCount(entries.size()) << " for good, " << formatByteCount(total)
      << ". Nothing was changed; add --yes to delete them.\n";
}

void printRemoval(const TrashRemoval& removal, std::ostream& out) {
  out << "Deleted " << itemCount(removal.removed.size()) << " for good; " << formatByteCount(removal.freedBytes)
      << " freed.\n";
  printFailures(removal.failures, "Could not delete: ", out);
}

void printRestore(const RestoreOutcome& outcome, std::ostream& out) {
  out << "Put back " << plural(static_cast<std::size_t>(outcome.restoredCount), "item", "items") << ".\n";
  printFailures(outcome.failures, "Could not put back: ", out);
}

}  // namespace tidemark::cli
