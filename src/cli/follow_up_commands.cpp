// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/follow_up_commands.h"

#include <algorithm>
#include <iostream>

#include "clean/cleaner.h"
#include "clean/cleanup_journal.h"
#include "clean/history.h"
#include "cli/cleanup_choice.h"
#include "cli/cli_commands.h"
#include "cli/cli_json.h"
#include "cli/cli_text.h"
#include "cli/hint_command.h"
#include "cli/stoppable_work.h"
#include "cli/terminal_progress.h"
#include "format/quoted_text.h"
#include "model/app_model.h"
#include "platform/env/home_folder.h"

namespace tidemark::cli {

namespace {

// The cleanups the command acts on, and whether the history could be read:
// when not, the answer cannot be trusted and the command exits with 1.
struct ChosenCleanups {
  std::optional<CleanupChoice> choice;  // absent when the request names what is not there
  bool historyUnreadable = false;
};

void tellUnreadable(const std::filesystem::path& file, std::ostream& err) {
  err << "tidemark-cli: the history " << quotedInMessage(file.native())
      << " could not be read in full; cleanups recorded in it that could not be read are not listed\n";
}

void tellUnreadableItems(const std::filesystem::path& file, std::ostream& err) {
  err << "tidemark-cli: the items file " << quotedInMessage(file.native())
      << " could not be read in full; items recorded in it may not be listed\n";
}

// The history the command follows up on: the home's, or the one --history names.
std::filesystem::path historyOf(const AppModel& model, const CliArguments& args) {
  return args.historyFile.empty() ? model.options().historyFile : std::filesystem::absolute(args.historyFile);
}

// The recorded cleanups, the overflow's with the history's; a file there that
// cannot be read whole is said once on standard error and read as far as it can.
HistoryRead readableHistory(const AppModel& model, const std::filesystem::path& file, std::ostream& err) {
  // A cleanup killed before it was recorded is recorded first, in the home's
  // own history, and only by the home's owner: a file written there by anyone
  // else would lock them out.
  if (!foreignHomeOwner(model.home())) {
    recoverAbandonedCleanups(model.options().historyFile, model.home(), model.layout().trash);
  }
  HistoryRead history = readHistory(file);
  if (history.unreadable) tellUnreadable(file, err);
  if (history.overflowUnreadable) tellUnreadable(historyOverflowURL(file), err);
  return history;
}

// Why a history --history names cannot be followed up on; empty when it can.
std::string refusedHistory(const std::filesystem::path& file) {
  std::error_code error;
  const auto status = std::filesystem::symlink_status(file, error);
  if (!std::filesystem::exists(status)) return "the history " + quotedInMessage(file.native()) + " is not there";
  if (!std::filesystem::is_regular_file(status)) {
    return "the history " + quotedInMessage(file.native()) + " is not a regular file";
  }
  return {};
}

// The history the command follows up on, read as far as it can be: absent,
// after saying why, when --history names what cannot be one.
struct FollowedHistory {
  std::filesystem::path file;
  std::vector<RecordedCleanup> cleanups;
  bool unreadable = false;
};

std::optional<FollowedHistory> followedHistory(const AppModel& model, const CliArguments& args, std::ostream& err) {
  const std::filesystem::path file = historyOf(model, args);
  if (const std::string refused = args.historyFile.empty() ? "" : refusedHistory(file); !refused.empty()) {
    err << "tidemark-cli: " << refused << '\n';
    return std::nullopt;
  }
  const HistoryRead read = readableHistory(model, file, err);
  return FollowedHistory{file, read.all(), read.unreadable || read.overflowUnreadable};
}

// Says which items files a search could not read, and keeps what it learnt
// in the history when that can be trusted; whether its answer can be.
bool keptSearch(const AppModel& model, const FollowedHistory& history, const TrashSearch& search, std::ostream& err) {
  for (const auto& items : search.unreadable) tellUnreadableItems(items, err);
  const bool unreadable = history.unreadable || !search.unreadable.empty();
  if (!unreadable && !foreignHomeOwner(model.home())) keepTrashSearch(history.file, search);
  return unreadable;
}

// The cleanups with items still in the Trash that the command names; no
// choice, after saying why on standard error, when it names what is not there.
ChosenCleanups chosenCleanups(const AppModel& model, const CliArguments& args, bool newestByDefault,
                              std::ostream& err) {
  const std::optional<FollowedHistory> history = followedHistory(model, args, err);
  if (!history) return {std::nullopt, false};
  std::optional<std::int64_t> id = args.cleanup;
  if (!id && args.paths.empty() && newestByDefault && !history->cleanups.empty()) {
    id = history->cleanups.back().report.id;
  }
  // Only the cleanup asked for is looked for (and the newer ones, for the places they took).
  TrashSearch search = searchTrash(history->cleanups, model.home(), model.layout().trash, id);
  const bool unreadable = keptSearch(model, *history, search, err);
  CleanupChoice choice = chooseCleanups(std::move(search.cleanups), history->cleanups, id, args.paths);
  if (choice.error.empty()) return {std::move(choice), unreadable};
  err << "tidemark-cli: " << choice.error << '\n';
  return {std::nullopt, unreadable};
}

// `trash` without --remove or PATHs: printed cleanup by cleanup as they are
// found, so a million items are listed without all being held at once.
int listTrash(const AppModel& model, const CliArguments& args, std::ostream& out, std::ostream& err) {
  const std::optional<FollowedHistory> history = followedHistory(model, args, err);
  if (!history) return kExitUsage;
  if (args.cleanup) {
    if (const std::string unknown = unknownCleanup(history->cleanups, *args.cleanup); !unknown.empty()) {
      err << "tidemark-cli: " << unknown << '\n';
      return kExitUsage;
    }
  }
  const auto hint = [&](std::string_view words) { return hintCommand(words, model.home(), args, args.historyFile); };
  TrashListing listing(hint, out);
  bool first = true;
  if (args.json) out << '[';
  const TrashSearch search =
      searchTrash(history->cleanups, model.home(), model.layout().trash, args.cleanup, [&](CleanupInTrash& cleanup) {
        if (!args.json) return listing.add(cleanup);
        if (!std::exchange(first, false)) out << ',';
        writeCleanupJson(cleanup, out);
      });
  if (args.json) {
    out << "]\n";
  } else {
    listing.finish();
  }
  return keptSearch(model, *history, search, err) ? kExitFailed : kExitOK;
}

// The status of a command that read the history: 1 when it could not.
int trusted(int status, const ChosenCleanups& chosen) {
  return status == kExitOK && chosen.historyUnreadable ? kExitFailed : status;
}

// A cleaner of the model's home that draws its progress and records in the
// history the command follows up on.
Cleaner cleanerShowing(const AppModel& model, const CliArguments& args, TerminalProgress& progress) {
  Cleaner cleaner = model.makeCleaner();
  cleaner.historyFile = historyOf(model, args);
  cleaner.progress = [&progress](std::size_t done, std::size_t total) { progress.show(done, total); };
  return cleaner;
}

}  // namespace

int trashCommand(const CliArguments& args, std::ostream& out, std::ostream& err) {
  AppModel model(modelOptions(args));
  if (!args.remove && args.paths.empty()) return listTrash(model, args, out, err);
  ChosenCleanups chosen = chosenCleanups(model, args, false, err);
  if (!chosen.choice) return kExitUsage;
  CleanupChoice& choice = *chosen.choice;
  // Deleting for good cannot be undone: without --yes it is only shown.
  if (!args.remove || !args.yes) {
    if (args.json) {
      out << dumpJson(cleanupsJson(choice.cleanups)) << '\n';
    } else if (args.remove) {
      printRemovalPlan(choice.cleanups, out);
    } else {
      const auto hint = [&](std::string_view words) {
        return hintCommand(words, model.home(), args, args.historyFile);
      };
      printTrash(choice.cleanups, hint, out);
    }
    return trusted(kExitOK, chosen);
  }
  TerminalProgress progress("Deleting from the Trash");
  Cleaner cleaner = cleanerShowing(model, args, progress);
  cleaner.knownCleanups = std::make_shared<const CleanupIndex>(CleanupIndex::of(choice.cleanups));
  const std::vector<CleanupLogEntry> entries = entriesInCleanupOrder(std::move(choice.cleanups));
  TrashRemoval removal;
  const int stoppedBy = runStoppable([&](std::stop_token stop) {
    cleaner.stop = std::move(stop);
    removal = cleaner.removeFromTrash(entries);
  });
  progress.clear();
  if (args.json) {
    out << dumpJson(trashRemovalJson(removal)) << '\n';
  } else {
    printRemoval(removal, out);
  }
  // An entry the stop cut short is said by the stop.
  const auto& failures = removal.failures;
  const auto failed = std::count_if(failures.begin(), failures.end(), [](const CleanupFailure& failure) {
    return failure.kind != CleanupFailure::Kind::cancelled;
  });
  const int status = trusted(statusAfterActing(static_cast<std::size_t>(failed), "delete", err), chosen);
  return stoppedBy == 0 ? status : stoppedStatus(stoppedBy, "what was not deleted yet is still in the Trash", err);
}

int restoreCommand(const CliArguments& args, std::ostream& out, std::ostream& err) {
  AppModel model(modelOptions(args));
  ChosenCleanups chosen = chosenCleanups(model, args, true, err);
  if (!chosen.choice) return kExitUsage;
  CleanupChoice& choice = *chosen.choice;
  const bool nothingListed = choice.cleanups.empty();
  TerminalProgress progress("Putting back");
  Cleaner cleaner = cleanerShowing(model, args, progress);
  cleaner.knownCleanups = std::make_shared<const CleanupIndex>(CleanupIndex::of(choice.cleanups));
  const std::vector<CleanupLogEntry> entries = entriesToPutBack(std::move(choice.cleanups));
  RestoreOutcome outcome;
  const int stoppedBy = runStoppable([&](std::stop_token stop) {
    cleaner.stop = std::move(stop);
    outcome = cleaner.restore(entries);
  });
  progress.clear();
  if (args.json) {
    out << dumpJson(Json{{"restoredCount", outcome.restoredCount},
                         {"failures", failuresJson(outcome.failures)},
                         {"incomplete", outcome.incomplete}})
        << '\n';
  } else if (nothingListed) {
    printNothingToRestore(choice.id, out);
  } else {
    printRestore(outcome, out);
  }
  const int status = trusted(statusAfterActing(outcome.failures.size(), "put back", err), chosen);
  return stoppedBy == 0 ? status : stoppedStatus(stoppedBy, "the items not reached are still in the Trash", err);
}

}  // namespace tidemark::cli
