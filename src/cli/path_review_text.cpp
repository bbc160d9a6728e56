// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/path_review_text.h"

#include <iomanip>
#include <string>

#include "cli/cli_text.h"
#include "format/byte_count.h"
#include "format/quoted_text.h"

namespace tidemark::cli {

namespace {
// Prints a review as text: the groups with their entries, then what was refused, then the inputs
// that don't exist, and last a total. printPathReview sets that order and leaves the wording of
// refusals, notes and the total to the helpers above it. Paths, titles and commands taken from the
// review are quoted before they are printed.
const char* reasonText(RejectedDrop::Reason reason) {
  switch (reason) {
    case RejectedDrop::Reason::systemApp: return "part of the system";
    case RejectedDrop::Reason::thisApp: return "this program";
    case RejectedDrop::Reason::appOutsideApplications: return "app outside the Applications folders";
    case RejectedDrop::Reason::protectedLocation: return "protected location";
    case RejectedDrop::Reason::debianPackage: return "installed as a Debian package";
    case RejectedDrop::Reason::systemFlatpak: return "a Flatpak installed for all users";
    case RejectedDrop::Reason::snap: return "installed as a snap";
    case RejectedDrop::Reason::systemLauncher: return "installed for all users";
  }
  // Reached only by a value outside the enumeration. The switch has no default, so compilers can
  // warn when a new reason lacks its text.
  return "protected location";
}

// Why an entry starts unticked, as far as the review says, and that a
// launcher's program stays; empty otherwise.
std::string untickedNote(const DropEntry& entry) {
  // Comes first and replaces every other note, ticked or not, because this step can't be undone.
  if (entry.uninstallsFlatpak)
    return "  (uninstalls the Flatpak " + quoteForTerminal(*entry.uninstallsFlatpak) + "; can't be undone)";
  const std::string stays = entry.programStays ? "the program itself stays: " + quotedPath(*entry.programStays) : "";
  // A ticked entry needs no reasons, only the word that its program stays.
  if (entry.isPreselected) return stays.empty() ? stays : "  (" + stays + ")";
  // Reasons add up, joined by "; ", as in "(needs Full Disk Access; matched by name only)".
  std::string note = stays;
  if (entry.needsFullDiskAccess) note += std::string(note.empty() ? "" : "; ") + "needs Full Disk Access";
  if (entry.isNameMatchOnly) note += std::string(note.empty() ? "" : "; ") + "matched by name only";
  if (entry.otherCopy)
    note += std::string(note.empty() ? "" : "; ") + "also used by another copy: " + quotedPath(*entry.otherCopy);
  return note.empty() ? note : "  (" + note + ")";
}

// "3 items, 120 KB"; a size of nothing is left out.
std::string amount(std::size_t count, std::int64_t bytes) {
  return itemCount(count) + (bytes > 0 ? ", " + formatByteCount(bytes) : "");
}

// Counts as ticked what preselectedURLs returns.
void printTotal(const DropReview& review, std::ostream& out) {
  const auto ticked = review.preselectedURLs();
  std::size_t all = 0;
  std::size_t chosen = 0;
  std::int64_t allBytes = 0;
  for (const auto& group : review.groups) {
    allBytes += group.totalSize();
    all += group.entries.size();
    for (const auto& entry : group.entries) chosen += ticked.contains(entry.item.url) ? 1 : 0;
  }
  // Without entries there is no total, and "all ticked" below would otherwise hold for 0 of 0.
  if (all == 0) return;
  out << '\n';
  if (chosen == all) {
    out << "Would remove " << amount(all, allBytes) << ".\n";
  } else if (chosen == 0) {
    out << "Nothing is ticked; found " << amount(all, allBytes) << ".\n";
  } else {
    // With sizes known it reads like "Would remove the 2 ticked items, 120 KB, of 5 found (300 KB
    // in all)."; a size of zero drops its part.
    const std::int64_t chosenBytes = review.selectedSize(ticked);
    out << "Would remove the " << chosen << " ticked " << (chosen == 1 ? "item" : "items")
        << (chosenBytes > 0 ? ", " + formatByteCount(chosenBytes) + "," : "") << " of " << all << " found"
        << (allBytes > 0 ? " (" + formatByteCount(allBytes) + " in all)" : "") << ".\n";
  }
}
}  // namespace

void printPathReview(const PathReview& pathReview, std::ostream& out) {
  const DropReview& review = pathReview.review;
  for (const auto& group : review.groups) {
    out << (group.title ? quoteForTerminal(*group.title) : std::string("Files and folders")) << '\n';
    for (const auto& entry : group.entries) {
      // The width applies to the size alone, set right in ten columns so that the paths line up.
      out << "  " << (entry.isPreselected ? "[x] " : "[ ] ") << std::setw(10) << formatByteCount(entry.item.size)
          << "  " << quotedPath(entry.item.url) << untickedNote(entry) << '\n';
    }
  }
  for (const auto& rejected : review.rejected) {
    out << "Refused (" << reasonText(rejected.reason) << "): " << quotedPath(rejected.url) << '\n';
    if (rejected.command) out << "  To remove it: " << quoteForTerminal(*rejected.command) << '\n';
  }
  for (const auto& missing : pathReview.missing)
    out << "Refused (no such file or folder): " << quotedPath(missing) << '\n';
  // Last, so that it follows the refusals, which it does not count.
  printTotal(review, out);
}

}  // namespace tidemark::cli
