// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli_text.h"

#include <algorithm>
#include <iomanip>

#include <QDateTime>

#include "cli/shown_categories.h"
#include "format/byte_count.h"
#include "format/quoted_text.h"
#include "model/app_model.h"
#include "model/category_text.h"
#include "model/follow_up_text.h"

namespace tidemark::cli {

namespace {
// Writes the results of the commands as plain text to the stream they are given: the catalogue, a
// scan, a plan, a report, the Trash listing and what a removal or restore did. The print functions
// share small helpers for rows, counts and notes, and pass paths through quotedPath. Columns come
// from setw, which holds for one value, and from left and right, which stay set on the stream;
// code that switches to left goes back to right, as the size columns rely on it. TrashListing
// alone keeps state between calls, from the first add to finish.
std::string title(const CategoryRule& rule) { return categoryText(rule, "title").toStdString(); }

const char* actionText(CleanupAction action) {
  return action == CleanupAction::deletePermanently ? "delete for good" : "move to Trash";
}

std::string plural(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

void printFailures(const std::vector<CleanupFailure>& failures, const char* lead, std::ostream& out) {
  for (const auto& failure : failures) out << lead << quotedPath(failure.path) << " (" << failure.reason << ")\n";
}
// Name, size and detail of each item with its place below, marked by `mark`.
template <typename Mark>
void printItems(const std::vector<CleanupItem>& items, Mark mark, std::ostream& out) {
  for (const auto& item : items) {
    out << "    " << mark(item) << std::setw(10) << formatByteCount(item.size) << "  " << quoteForTerminal(item.name);
    if (item.detail) out << "  (" << quoteForTerminal(*item.detail) << ")";
    // The path starts under the name: 4 spaces, a mark of 4 characters, 10 for the size and 2
    // spaces make 20. A mark of another length than "[x] " or "skip" would break that.
    out << "\n" << std::string(20, ' ') << quotedPath(item.url) << '\n';
  }
}

// A category's row: its title (or another label), item count and size.
void printCategoryRow(std::string_view lead, const std::string& label, const std::vector<CleanupItem>& items,
                      std::ostream& out) {
  // Lead and label share 38 columns, so a lead of 2 leaves 36 and one of 4 leaves 34, and the
  // counts line up. The subtraction is unsigned, so a lead must not be longer than 38. setw only
  // pads: a longer label pushes the rest of its row to the right.
  out << lead << std::left << std::setw(static_cast<int>(38 - lead.size())) << label << std::right << std::setw(12)
      << itemCount(items.size()) << std::setw(12) << formatByteCount(totalSize(items)) << '\n';
}

// A category that looked at nothing: why, in place of its count and size.
void printLeftAloneRow(const ShownCategory& category, std::ostream& out) {
  // The widths match printCategoryRow: 2 + 36 for the label, then 24 for the reason where that row
  // has 12 + 12 for count and size.
  out << "  " << std::left << std::setw(36) << title(*category.rule) << std::right << std::setw(24)
      << leftAloneText(category.scanned->runningPrograms).toStdString() << '\n';
}

// "Chromium Cache: Left alone while Chromium runs." for each category left alone.
void printLeftAlone(const std::vector<ShownCategory>& categories, std::ostream& out) {
  for (const auto& category : categories) {
    out << title(*category.rule) << ": " << leftAloneText(category.scanned->runningPrograms).toStdString() << ".\n";
  }
}

// "; 2 items skipped (not yours)", or nothing.
std::string skippedNote(std::size_t skipped) {
  return skipped == 0 ? "" : "; " + itemCount(skipped) + " skipped (not yours)";
}

// Without a time zone argument fromSecsSinceEpoch gives local time, unlike isoDate, which uses
// UTC; so the same cleanup can show different hours in text and in JSON.
std::string localTime(std::chrono::system_clock::time_point date) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(date.time_since_epoch()).count();
  return QDateTime::fromSecsSinceEpoch(seconds).toString("yyyy-MM-dd HH:mm:ss").toStdString();
}

// One row per entry, where it came from; the Trash's own name for it only
// when it differs, as a name taken there gets " 2", " 3"...
void printEntry(const CleanupLogEntry& entry, std::ostream& out) {
  const std::filesystem::path original(entry.originalPath);
  out << std::setw(10) << formatByteCount(entry.size) << "  " << quotedPath(original);
  if (entry.trashedPath) {
    const std::filesystem::path trashedName = std::filesystem::path(*entry.trashedPath).filename();
    const std::string name = quotedPath(trashedName);
    if (trashedName != original.filename()) {
      // When quotedPath hands the name back unchanged, plain quotes are put round it to set it off
      // from the words before it. When it changed the name, its result is used as it is, so that
      // quotes are not doubled.
      out << "  (in the Trash as " << (name == trashedName.native() ? '"' + name + '"' : name) << ")";
    }
  }
  out << '\n';
}

// One cleanup under its heading; returns the total size of its entries.
std::int64_t printCleanupGroup(const ListedCleanup& cleanup, std::ostream& out) {
  std::int64_t total = 0;
  out << "Cleanup " << cleanup.id << " \u00b7 " << localTime(cleanup.date) << '\n';
  for (const auto& entry : cleanup.entries) {
    printEntry(entry, out);
    total += entry.size;
  }
  // Entries on a disk that is not connected are named without a size and stay out of the total.
  for (const auto& entry : cleanup.disconnected) {
    out << "  on a disk that is not connected: " << quotedPath(entry.originalPath) << '\n';
  }
  out << '\n';
  return total;
}

// The cleanups, a heading each; returns the total size of their entries.
std::int64_t printCleanupGroups(const std::vector<ListedCleanup>& cleanups, std::ostream& out) {
  std::int64_t total = 0;
  for (const auto& cleanup : cleanups) total += printCleanupGroup(cleanup, out);
  return total;
}

// Leaves out the disconnected entries, as printCleanupGroup's total does, so a count and a size
// shown together cover the same items.
std::size_t entryCount(const std::vector<ListedCleanup>& cleanups) {
  std::size_t count = 0;
  for (const auto& cleanup : cleanups) count += cleanup.entries.size();
  return count;
}

// What a follow-up did, in the words the window uses too, a line each:
// "Partly deleted: PATH (what went: why the rest is still there)".
void printFollowUp(const FollowUpText& said, std::ostream& out) {
  out << said.headline.toStdString() << '\n';
  for (const FollowUpNote& note : said.notes) {
    std::string within = note.detail.toStdString();
    // The colon is added only when a detail stands before it: "3 items" with the reason "busy"
    // gives "3 items: busy", and the reason alone gives "busy". With neither, the brackets are
    // dropped too.
    if (note.failure) within += (within.empty() ? "" : ": ") + note.failure->reason;
    out << note.label.toStdString() << ": " << quotedPath(note.path);
    if (!within.empty()) out << " (" << within << ")";
    out << '\n';
  }
}
}  // namespace

std::string itemCount(std::size_t n) { return plural(n, "item", "items"); }

void printCatalogue(const std::vector<CategoryRule>& rules, std::ostream& out) {
  if (rules.empty()) {
    out << "The catalogue has no categories.\n";
    return;
  }
  // The widths start at the lengths of the headings ID and TITLE, so short values cannot make a
  // column narrower than its heading. Each row adds 2 for the gap: a longest id of 14 makes a
  // column of 16.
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

void printScan(const AppModel& model, bool withItems, std::ostream& out) {
  const auto categories = shownCategories(model);
  // The layout decides what is looked for and which Trash cleaning uses.
  out << "Home: " << quotedPath(model.home()) << " (" << displayName(model.layout().kind) << " layout)\n\n";
  if (categories.empty()) out << "Nothing found.\n";
  for (const auto& category : categories) {
    // Only a category that was left alone and has no findings gets the short row; one with
    // findings goes on and gets the reason as a note under its row.
    if (category.isLeftAlone() && category.found == nullptr) {
      printLeftAloneRow(category, out);
      continue;
    }
    // The findings as they are: a copy would hold every item twice.
    const CategoryResult none{*category.rule, {}};
    const CategoryResult& found = category.found != nullptr ? *category.found : none;
    // The star means that at least one item of the category is selected, not that all are.
    printCategoryRow(model.selectedCount(found) > 0 ? "* " : "  ", title(*category.rule), found.items, out);
    // Flatpak caches: those of a running app are left, the others found.
    if (category.isLeftAlone()) out << "    " << leftAloneText(category.scanned->runningPrograms).toStdString() << '\n';
    if (withItems) {
      const auto tick = [&](const CleanupItem& item) { return model.isSelected(item.url) ? "[x] " : "[ ] "; };
      printItems(found.items, tick, out);
    }
    if (category.notYours().empty()) continue;
    printCategoryRow("    ", "not yours (skipped)", category.notYours(), out);
    if (withItems)
      printItems(
          category.notYours(), [](const CleanupItem&) { return "skip"; }, out);
  }
  out << "\nFound " << formatByteCount(model.totalBytes()) << "; " << formatByteCount(model.selectedBytes())
      << " recommended (*).\n";
}

void printPlan(const AppModel& model, const LeftOut& leftOut, std::ostream& out) {
  const std::vector<CleanupItem>& skipped = leftOut.notYours;
  printLeftAlone(leftOut.leftAlone, out);
  std::size_t count = 0;
  for (const auto& result : model.results()) {
    // "trash " is padded to the 6 letters of "delete". With the two spaces that follow, this makes
    // 8, the width of the "skip" lead further down, so the sizes line up.
    const char* verb = result.rule.action == CleanupAction::deletePermanently ? "delete" : "trash ";
    for (const auto& item : result.items) {
      if (!model.isSelected(item.url)) continue;
      out << verb << "  " << std::setw(10) << formatByteCount(item.size) << "  " << quotedPath(item.url) << '\n';
      ++count;
    }
  }
  for (const auto& item : skipped) {
    out << "skip    " << std::setw(10) << formatByteCount(item.size) << "  " << quotedPath(item.url)
        << "  (not yours)\n";
  }
  // With nothing selected the plan ends here. The blank line is put in only when skipped or
  // left-alone lines stand above and need setting apart.
  if (count == 0) {
    const bool saidMore = !skipped.empty() || !leftOut.leftAlone.empty();
    out << (saidMore ? "\n" : "") << "Nothing would be removed: no item is selected" << skippedNote(skipped.size())
        << ".\n";
    return;
  }
  out << "\nWould remove " << itemCount(count) << ", " << formatByteCount(model.selectedBytes())
      << skippedNote(skipped.size()) << ". Nothing was changed; add --yes to clean.\n";
}

void printReport(const CleanupReport& report, const LeftOut& leftOut, const std::optional<std::string>& restoreCommand,
                 std::ostream& out) {
  std::string sentence;
  if (!report.trashed.empty()) {
    sentence =
        "moved " + itemCount(report.trashed.size()) + " to the Trash (" + formatByteCount(trashedBytes(report)) + ")";
  }
  if (report.deletedBytes > 0) {
    sentence += (sentence.empty() ? "" : " and ") + ("deleted " + formatByteCount(report.deletedBytes) + " for good");
  }
  if (sentence.empty()) sentence = "nothing was removed";
  // The clauses are built in lower case so that either can come first, and the first letter is
  // raised here. The line before makes sure the sentence is not empty, and the cast is needed
  // because toupper is undefined for negative char values.
  sentence[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(sentence[0])));
  out << sentence << ".\n";
  if (!report.trashed.empty() && restoreCommand) {
    const std::size_t moved = report.trashed.size();
    out << '"' << *restoreCommand << "\" puts back " << (moved == 1 ? "the item" : "the " + itemCount(moved))
        << " moved to the Trash.\n";
  }
  printFailures(report.failures, "Failed: ", out);
  for (const auto& item : leftOut.notYours) out << "Skipped: " << quotedPath(item.url) << " (not yours)\n";
  printLeftAlone(leftOut.leftAlone, out);
}

// Goes through TrashListing, so a list held whole reads the same as one printed while a search
// finds it.
void printTrash(const std::vector<ListedCleanup>& cleanups, const HintCommand& hint, std::ostream& out) {
  TrashListing listing(hint, out);
  for (const auto& cleanup : cleanups) listing.add(cleanup);
  listing.finish();
}

void TrashListing::add(const ListedCleanup& cleanup) {
  // The heading waits for the first cleanup, so an empty listing shows only the sentence from
  // finish.
  if (cleanups_++ == 0) {
    out_ << "Moved to the Trash by Tidemark's cleanups and still there (the rest of the Trash is not listed):\n\n";
  }
  bytes_ += printCleanupGroup(cleanup, out_);
  items_ += cleanup.entries.size();
  away_ += cleanup.disconnected.size();
}

void TrashListing::finish() {
  if (cleanups_ == 0) {
    out_ << "Nothing that Tidemark moved to the Trash is still there.\n";
    return;
  }
  // The cleanups listed may have disconnected entries only; then items_ is 0 and this sentence is
  // left out, while the next one is printed.
  if (items_ > 0) {
    out_ << itemCount(items_) << " from " << plural(cleanups_, "cleanup", "cleanups") << ", " << formatByteCount(bytes_)
         << ".\n";
  }
  if (away_ > 0) {
    out_ << itemCount(away_) << " on a disk that is not connected: connect it to put " << (away_ == 1 ? "it" : "them")
         << " back or delete " << (away_ == 1 ? "it" : "them") << ".\n";
  }
  out_ << '"' << hint_("restore --cleanup ID") << "\" puts a cleanup back; \"" << hint_("trash --remove")
       << "\" deletes these items for good.\n";
}

void printRemovalPlan(const std::vector<ListedCleanup>& cleanups, std::ostream& out) {
  if (cleanups.empty()) {
    out << nothingToDeleteText().toStdString() << '\n';
    return;
  }
  const std::int64_t total = printCleanupGroups(cleanups, out);
  out << "Would delete " << itemCount(entryCount(cleanups)) << " for good, " << formatByteCount(total)
      << ". Nothing was changed; add --yes to delete them.\n";
}

void printRemoval(const TrashRemoval& removal, std::ostream& out) { printFollowUp(describeRemoval(removal), out); }

void printNothingToRestore(std::optional<std::int64_t> id, std::ostream& out) {
  // The test is whether an id is present, so an id of 0 would be named like any other.
  if (id) {
    out << "Nothing that cleanup " << *id << " moved to the Trash is still there.\n";
  } else {
    out << "No cleanup on record has moved anything to the Trash that is still there.\n";
  }
}

void printRestore(const RestoreOutcome& outcome, std::ostream& out) { printFollowUp(describeRestore(outcome), out); }

}  // namespace tidemark::cli
