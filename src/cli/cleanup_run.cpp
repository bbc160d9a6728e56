// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cleanup_run.h"

#include <algorithm>
#include <csignal>
#include <optional>
#include <string>

#include "cli/cli_commands.h"
#include "cli/cli_json.h"
#include "cli/cli_text.h"
#include "cli/hint_command.h"
#include "cli/model_wait.h"
#include "cli/stoppable_work.h"
#include "cli/terminal_progress.h"
#include "format/quoted_text.h"
#include "model/app_model.h"
#include "model/signal_route.h"

namespace tidemark::cli {

namespace {

// Says on standard error where a history that could not be read was kept,
// and how its cleanups are still followed up on.
void tellHistorySetAside(const AppModel& model, const CliArguments& args, std::ostream& err) {
  const std::optional<std::filesystem::path>& setAside = model.historySetAsidePath();
  if (!setAside) return;
  err << "tidemark-cli: the history " << quotedInMessage(model.options().historyFile.native())
      << " could not be read; it was kept as " << quotedInMessage(setAside->native())
      << " and a new one was started (\"" << hintCommand("trash", model.home(), args, *setAside)
      << "\" lists what of it is still in the Trash)\n";
}

// The command that puts back what the last cleanup moved to the Trash, with
// the home it was given; none when the history does not know the cleanup.
std::optional<std::string> commandToRestore(const AppModel& model, const CliArguments& args) {
  // After a failed write the report is printed without a restore command; reportCleanup then says
  // on standard error that the items are not known.
  if (model.historyWriteFailed()) return std::nullopt;
  return hintCommand("restore", model.home(), args);
}

// The apps uninstalled apart from the Trash: they cannot be put back.
void printUninstalls(const std::vector<FlatpakUninstall>& uninstalls, std::ostream& out, std::ostream& err) {
  // Successes go to `out` and failures to `err`, so a mixed run writes to both.
  for (const auto& app : uninstalls) {
    const std::string named = quoteForTerminal(app.name) + " (" + quoteForTerminal(app.id) + ")";
    if (app.succeeded) {
      out << "Uninstalled the Flatpak " << named << "; restore cannot bring it back.\n";
    } else {
      err << "tidemark-cli: the Flatpak " << named << " was not uninstalled: " << quoteForTerminal(app.message) << '\n';
    }
  }
}

// Failed uninstalls are in the same list as the others, told apart by "succeeded", with the reason
// in "message".
Json uninstallsJson(const std::vector<FlatpakUninstall>& uninstalls) {
  Json list = Json::array();
  for (const auto& app : uninstalls) {
    list.push_back({{"id", app.id}, {"name", app.name}, {"succeeded", app.succeeded}, {"message", app.message}});
  }
  return list;
}

}  // namespace

int runCleanup(AppModel& model, const std::function<void()>& start) {
  TerminalProgress progress("Cleaning");
  QObject::connect(&model, &AppModel::cleaningProgressChanged, &model,
                   [&] { progress.show("Cleaning", model.cleaningProgress()); });
  // The first signal decides the result: SIGINT followed by SIGTERM returns SIGINT, though each
  // one asks the model to stop. It stays 0 when the cleanup ends by itself.
  int stoppedBy = 0;
  const SignalRoute stop({SIGINT, SIGTERM}, [&](int signal) {
    if (stoppedBy == 0) stoppedBy = signal;
    model.stopCleanup();
  });
  // Started only once the progress connection and the signal route are in place, so that neither
  // an early update nor an early Ctrl+C is missed.
  start();
  waitFor(model, &AppModel::phaseChanged, [&] { return model.phase() != AppModel::Phase::cleaning; });
  return stoppedBy;
}

int reportCleanup(const AppModel& model, const CliArguments& args, const LeftOut& leftOut, int stoppedBy,
                  std::ostream& out, std::ostream& err) {
  tellHistorySetAside(model, args, err);
  // Without a last report an empty one stands in, which counts as no failures.
  const CleanupReport report = model.lastReport().value_or(CleanupReport{});
  const auto& uninstalls = model.lastUninstalls();
  if (args.json) {
    Json json = reportJson(report, leftOut);
    // The key is left out, not written as an empty list, when no Flatpak was handled.
    if (!uninstalls.empty()) json["uninstalled"] = uninstallsJson(uninstalls);
    out << dumpJson(json) << '\n';
  } else {
    // An empty report is skipped only when there are uninstalls to tell of instead: a run that
    // removed just a Flatpak prints only its line, while a run that did nothing still prints the
    // report.
    if (!report.trashed.empty() || !report.failures.empty() || uninstalls.empty()) {
      printReport(report, leftOut, commandToRestore(model, args), out);
    }
    printUninstalls(uninstalls, out, err);
  }
  const auto failedUninstalls =
      std::count_if(uninstalls.begin(), uninstalls.end(), [](const auto& app) { return !app.succeeded; });
  int status = statusAfterActing(report.failures.size(), "move or delete", err);
  // statusAfterActing sees only the report's failures, so with none of those but one failed
  // uninstall the status rises here from 0 to 1. In JSON mode this also makes the failure show in
  // the exit status.
  if (failedUninstalls > 0) status = kExitFailed;
  if (model.historyWriteFailed()) {
    err << "tidemark-cli: the cleanup could not be recorded in the history "
        << quotedInMessage(model.options().historyFile.native()) << " (" << model.historyWriteError().message()
        << "); restore and trash will not know its items\n";
    status = kExitFailed;
  }
  if (stoppedBy == 0) return status;
  // A stop replaces the status worked out above, even a failed one; the messages about those
  // failures have already been written.
  return stoppedStatus(stoppedBy, "the items not reached were left where they were", err);
}

}  // namespace tidemark::cli
