#include "cli/follow_up_commands.h"

#include <iostream>

#include "clean/cleaner.h"
#include "clean/history.h"
#include "cli/cleanup_choice.h"
#include "cli/cli_commands.h"
#include "cli/cli_json.h"
#include "cli/cli_text.h"
#include "cli/terminal_progress.h"
#include "cli/terminal_quote.h"
#include "model/app_model.h"

namespace tidemark::cli {

namespace {

// The recorded cleanups; a history there that cannot be read is said once on
// standard error and read as none.
std::vector<CleanupReport> readableHistory(const AppModel& model, std::ostream& err) {
  const std::filesystem::path& file = model.options().historyFile;
  HistoryRead history = readHistory(file);
  if (history.unreadable) {
    err << "tidemark-cli: the history \"" << quotedPath(file)
        << "\" could not be read; cleanups recorded in it are not listed\n";
  }
  return std::move(history.reports);
}

// The cleanups with items still in the Trash that the command names;
// nothing, after saying why on standard error, when it names what is not there.
std::optional<CleanupChoice> chosenCleanups(const AppModel& model, const CliArguments& args, bool newestByDefault,
                                            std::ostream& err) {
  const auto history = readableHistory(model, err);
  auto listed = numberCleanups(findCleanupsStillInTrash(history, model.home()), history.size());
  std::optional<std::size_t> number = args.cleanup;
  if (!number && args.paths.empty() && newestByDefault && !history.empty()) number = 1;
  CleanupChoice choice = chooseCleanups(std::move(listed), history.size(), number, args.paths);
  if (choice.error.empty()) return choice;
  err << "tidemark-cli: " << choice.error << '\n';
  return std::nullopt;
}

// A cleaner of the model's home that draws its progress.
Cleaner cleanerShowing(const AppModel& model, TerminalProgress& progress) {
  Cleaner cleaner = model.makeCleaner();
  cleaner.progress = [&progress](std::size_t done, std::size_t total) { progress.show(done, total); };
  return cleaner;
}

}  // namespace

int trashCommand(const CliArguments& args, std::ostream& out, std::ostream& err) {
  AppModel model(modelOptions(args));
  const std::optional<CleanupChoice> choice = chosenCleanups(model, args, false, err);
  if (!choice) return kExitUsage;
  // Deleting for good cannot be undone: without --yes it is only shown.
  if (!args.remove || !args.yes) {
    if (args.json) {
      out << dumpJson(cleanupsJson(choice->cleanups)) << '\n';
    } else if (args.remove) {
      printRemovalPlan(choice->cleanups, out);
    } else {
      printTrash(choice->cleanups, out);
    }
    return kExitOK;
  }
  TerminalProgress progress("Deleting from the Trash");
  const Cleaner cleaner = cleanerShowing(model, progress);
  const TrashRemoval removal = cleaner.removeFromTrash(entriesInCleanupOrder(choice->cleanups));
  if (args.json) {
    out << dumpJson(trashRemovalJson(removal)) << '\n';
  } else {
    printRemoval(removal, out);
  }
  return statusAfterActing(removal.failures.size(), "delete", err);
}

int restoreCommand(const CliArguments& args, std::ostream& out, std::ostream& err) {
  AppModel model(modelOptions(args));
  const std::optional<CleanupChoice> choice = chosenCleanups(model, args, true, err);
  if (!choice) return kExitUsage;
  TerminalProgress progress("Putting back");
  const Cleaner cleaner = cleanerShowing(model, progress);
  const RestoreOutcome outcome = cleaner.restore(entriesInCleanupOrder(choice->cleanups));
  if (args.json) {
    out << dumpJson(Json{{"restoredCount", outcome.restoredCount}, {"failures", failuresJson(outcome.failures)}})
        << '\n';
  } else if (choice->cleanups.empty()) {
    printNothingToRestore(choice->number, out);
  } else {
    printRestore(outcome, out);
  }
  return statusAfterActing(outcome.failures.size(), "put back", err);
}

}  // namespace tidemark::cli
