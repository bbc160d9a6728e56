#include "cli/cli_commands.h"

#include <QEventLoop>

#include <algorithm>
#include <csignal>
#include <iostream>
#include <set>

#include "clean/cleaner.h"
#include "clean/history.h"
#include "cli/cli_json.h"
#include "cli/cli_text.h"
#include "cli/follow_up_commands.h"
#include "cli/path_review_text.h"
#include "cli/shown_categories.h"
#include "cli/terminal_progress.h"
#include "format/quoted_text.h"
#include "model/app_model.h"
#include "model/category_text.h"
#include "model/signal_route.h"
#include "platform/home_folder.h"
#include "platform/main_bundle.h"
#include "platform/paths.h"

namespace tidemark::cli {

namespace {

// Runs the event loop until `done` holds, checked whenever `signal` fires.
template <typename Signal, typename Done>
void waitFor(AppModel& model, Signal signal, Done done) {
  if (done()) return;
  QEventLoop loop;
  QObject::connect(&model, signal, &loop, [&] {
    if (done()) loop.quit();
  });
  loop.exec();
}

void runScan(AppModel& model) {
  TerminalProgress progress("Scanning");
  QObject::connect(&model, &AppModel::scanProgressChanged, &model,
                   [&] { progress.show(model.scanningCategoryTitle().toStdString(), model.scanProgress()); });
  model.startScan();
  waitFor(model, &AppModel::phaseChanged, [&] { return model.phase() == AppModel::Phase::results; });
}

// Needs no home: it only reads the catalogue.
int listCommand(const CliArguments& args, std::ostream& out) {
  const auto rules = loadCatalogue(args.rulesFile.empty() ? resourcePath("rules.json") : args.rulesFile);
  if (args.json) {
    out << dumpJson(catalogueJson(rules)) << '\n';
  } else {
    printCatalogue(rules, out);
  }
  return kExitOK;
}

std::string knownIds(const std::vector<CategoryRule>& rules) {
  std::string ids;
  for (const auto& rule : rules) ids += (ids.empty() ? "" : ", ") + rule.id;
  return ids;
}

int scanCommand(const CliArguments& args, std::ostream& out) {
  AppModel model(modelOptions(args));
  runScan(model);
  if (args.json) {
    out << dumpJson(scanJson(model)) << '\n';
  } else {
    printScan(model, args.items, out);
  }
  return kExitOK;
}

// A missing input is listed among the refused ones; the others are inspected.
int inspectCommand(const CliArguments& args, std::ostream& out, std::ostream& err) {
  AppModel model(modelOptions(args));
  PathReview pathReview;
  std::vector<std::filesystem::path> present;
  for (const auto& path : args.paths) {
    const auto url = std::filesystem::absolute(path);
    std::error_code ec;
    if (std::filesystem::symlink_status(url, ec).type() != std::filesystem::file_type::not_found) {
      present.push_back(url);
    } else if (std::ranges::find(pathReview.missing, standardized(url)) == pathReview.missing.end()) {
      pathReview.missing.push_back(standardized(url));
    }
  }
  model.handleDrop(present);
  waitFor(model, &AppModel::isInspectingDropChanged, [&] { return !model.isInspectingDrop(); });
  pathReview.review = model.dropReview().value_or(DropReview{});
  if (args.json) {
    out << dumpJson(reviewJson(pathReview)) << '\n';
  } else {
    printPathReview(pathReview, out);
  }
  if (!pathReview.offersNothing()) return kExitOK;
  err << "tidemark-cli: nothing can be removed: every input is refused or missing\n";
  return kExitFailed;
}

// Says on standard error where a history that could not be read was kept.
void tellHistorySetAside(const AppModel& model, std::ostream& err) {
  if (!model.historySetAsidePath()) return;
  err << "tidemark-cli: the history " << quotedInMessage(model.options().historyFile.native())
      << " could not be read; it was kept as " << quotedInMessage(model.historySetAsidePath()->native())
      << " and a new one was started\n";
}

// Unticks every found item at, inside or around an excluded path: removing a
// folder would take the excluded file inside it along. A path that touches
// no item is likely a typing error, and the item meant would be removed.
std::optional<std::string> leaveOut(AppModel& model, const std::vector<std::filesystem::path>& excludes) {
  for (const auto& exclude : excludes) {
    const std::filesystem::path place = standardized(std::filesystem::absolute(exclude));
    bool matched = false;
    for (const auto& result : model.results()) {
      for (const auto& item : result.items) {
        if (item.url != place && !isInside(item.url, place) && !isInside(place, item.url)) continue;
        model.setItemSelected(item, false);
        matched = true;
      }
    }
    if (!matched) {
      return "--exclude " + quotedInMessage(exclude.native()) + " is none of the items found, nor inside or around one";
    }
  }
  return std::nullopt;
}

// Cleans the selection with its progress on a terminal, cleared before the
// report is printed. Ctrl+C or a kill stops after the current item, and what
// was done is recorded like any cleanup; returns that signal, or 0.
int runCleanup(AppModel& model) {
  TerminalProgress progress("Cleaning");
  QObject::connect(&model, &AppModel::cleaningProgressChanged, &model,
                   [&] { progress.show("Cleaning", model.cleaningProgress()); });
  int stoppedBy = 0;
  const SignalRoute stop({SIGINT, SIGTERM}, [&](int signal) {
    if (stoppedBy == 0) stoppedBy = signal;
    model.stopCleanup();
  });
  model.cleanSelection();
  waitFor(model, &AppModel::phaseChanged, [&] { return model.phase() != AppModel::Phase::cleaning; });
  return stoppedBy;
}

// The command that puts back what the last cleanup moved to the Trash, with
// the home it was given; none when the history does not know the cleanup.
std::optional<std::string> commandToRestore(const AppModel& model, const CliArguments& args) {
  if (model.historyWriteFailed()) return std::nullopt;
  std::string command = "tidemark-cli restore";
  if (!args.home.empty()) command += " --home " + shellWord(model.home().native());
  return command;
}

int cleanCommand(const CliArguments& args, std::ostream& out, std::ostream& err) {
  AppModel model(modelOptions(args));
  for (const auto& id : args.categories) {
    const bool known = std::any_of(model.rules().begin(), model.rules().end(),
                                   [&](const CategoryRule& rule) { return rule.id == id; });
    if (!known) {
      err << "tidemark-cli: unknown category " << quotedInMessage(id) << "; the ids are: " << knownIds(model.rules())
          << " (\"tidemark-cli list\" shows their titles)\n";
      return kExitUsage;
    }
  }
  runScan(model);
  if (!args.categories.empty()) {
    const std::set<std::string> wanted(args.categories.begin(), args.categories.end());
    for (const auto& result : model.results()) model.setCategorySelected(result, wanted.contains(result.rule.id));
  }
  if (auto error = leaveOut(model, args.excludes)) {
    err << "tidemark-cli: " << *error << '\n';
    return kExitUsage;
  }
  const std::vector<CleanupItem> skipped = skippedByClean(model, args);
  if (!args.yes) {
    if (args.json) {
      out << dumpJson(scanJson(model)) << '\n';
    } else {
      printPlan(model, skipped, out);
    }
    return kExitOK;
  }
  const int stoppedBy = runCleanup(model);
  tellHistorySetAside(model, err);
  const CleanupReport report = model.lastReport().value_or(CleanupReport{});
  if (args.json) {
    out << dumpJson(reportJson(report, skipped)) << '\n';
  } else {
    printReport(report, skipped, commandToRestore(model, args), out);
  }
  int status = statusAfterActing(report.failures.size(), "move or delete", err);
  if (model.historyWriteFailed()) {
    err << "tidemark-cli: the cleanup could not be recorded in the history "
        << quotedInMessage(model.options().historyFile.native()) << " (" << model.historyWriteError().message() << "); restore and trash will not know its items\n";
    status = kExitFailed;
  }
  if (stoppedBy == 0) return status;
  err << "tidemark-cli: stopped by " << (stoppedBy == SIGINT ? "SIGINT" : "SIGTERM")
      << "; the items not reached were left where they were\n";
  return 128 + stoppedBy;
}

// Whether the command moves, deletes or puts back items, rather than only
// reading: what it creates in a home must belong to the home's owner.
bool actsOnItems(const CliArguments& args) {
  return (args.command == "clean" && args.yes) || (args.command == "trash" && args.remove && args.yes) ||
         args.command == "restore";
}

}  // namespace

int statusAfterActing(std::size_t failed, const char* verb, std::ostream& err) {
  if (failed == 0) return kExitOK;
  err << "tidemark-cli: could not " << verb << " " << itemCount(failed) << "\n";
  return kExitFailed;
}

int runCommand(const CliArguments& args, std::ostream& out, std::ostream& err) {
  // The launch options are checked before anything is read or touched.
  const auto shown = [](const std::filesystem::path& path) { return quotedInMessage(path.native()); };
  if (auto error = checkLaunchOptions(args, shown)) {
    err << "tidemark-cli: " << *error << '\n';
    return kExitUsage;
  }
  if (args.command == "list") return listCommand(args, out);
  const std::filesystem::path home = AppModel::resolveHome(modelOptions(args));
  if (const auto problem = homeFolderProblem(home)) {
    const QString shown = QString::fromStdString(quotedInMessage(home.native()));
    err << "tidemark-cli: " << AppModel::describeHomeProblem(*problem, shown).toStdString() << '\n';
    return kExitUsage;
  }
  if (const auto owner = actsOnItems(args) ? foreignHomeOwner(home) : std::nullopt) {
    err << "tidemark-cli: the home folder " << quotedInMessage(home.native()) << " belongs to user " << userName(*owner)
        << "; run as that user\n";
    return kExitUsage;
  }
  if (args.command == "scan") return scanCommand(args, out);
  if (args.command == "inspect") return inspectCommand(args, out, err);
  if (args.command == "clean") return cleanCommand(args, out, err);
  if (args.command == "trash") return trashCommand(args, out, err);
  return restoreCommand(args, out, err);
}

}  // namespace tidemark::cli
