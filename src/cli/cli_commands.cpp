// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli_commands.h"

#include <algorithm>
#include <iostream>
#include <set>

#include "clean/cleaner.h"
#include "clean/history.h"
#include "cli/cleanup_run.h"
#include "cli/cli_json.h"
#include "cli/cli_text.h"
#include "cli/drop_choice.h"
#include "cli/follow_up_commands.h"
#include "cli/model_wait.h"
#include "cli/path_review_text.h"
#include "cli/remove_command.h"
#include "cli/shown_categories.h"
#include "cli/terminal_progress.h"
#include "format/quoted_text.h"
#include "model/app_model.h"
#include "model/category_text.h"
#include "platform/env/home_folder.h"
#include "platform/env/main_bundle.h"
#include "platform/fs/paths.h"
#include "rules/catalogue_file.h"

namespace tidemark::cli {

namespace {

void runScan(AppModel& model) {
  TerminalProgress progress("Scanning");
  const auto show = [&] { progress.show(model.scanningCategoryTitle().toStdString(), model.scanProgress()); };
  QObject::connect(&model, &AppModel::scanProgressChanged, &model, show);
  QObject::connect(&model, &AppModel::scanningCategoryTitleChanged, &model, show);
  model.startScan();
  waitFor(model, &AppModel::phaseChanged, [&] { return model.phase() == AppModel::Phase::results; });
}

// The shipped catalogue is checked as a --rules file is: one that cannot be
// used is said, and nothing is listed or scanned with it.
bool refusesCatalogue(const std::optional<CatalogueProblem>& problem, const std::filesystem::path& file,
                      std::ostream& err) {
  if (!problem) return false;
  const QString shown = QString::fromStdString(quotedInMessage(file.native()));
  err << "tidemark-cli: " << AppModel::describeCatalogueProblem(*problem, shown).toStdString() << '\n';
  return true;
}

bool refusesCatalogue(const AppModel& model, std::ostream& err) {
  return refusesCatalogue(model.catalogueProblem(), model.options().rulesFile, err);
}

// Needs no usable home: it only reads the catalogue (the layout's, unless given).
int listCommand(const CliArguments& args, std::ostream& out, std::ostream& err) {
  const std::filesystem::path home = AppModel::resolveHome(modelOptions(args));
  const HomeLayout layout = makeHomeLayout(chooseLayout(home, args.layout).kind, home);
  const std::filesystem::path file = args.rulesFile.empty() ? resourcePath(layout.catalogueFile) : args.rulesFile;
  const DecodedCatalogue catalogue = readCatalogue(file);
  if (refusesCatalogue(catalogue.problem, file, err)) return kExitUsage;
  const std::vector<CategoryRule>& rules = catalogue.rules;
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

int scanCommand(const CliArguments& args, std::ostream& out, std::ostream& err) {
  AppModel model(modelOptions(args));
  if (refusesCatalogue(model, err)) return kExitUsage;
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
  const PathReview pathReview = reviewPaths(model, args.paths);
  if (args.json) {
    out << dumpJson(reviewJson(pathReview)) << '\n';
  } else {
    printPathReview(pathReview, out);
  }
  // The review is already written at this point, so the reasons are on `out` even when the status
  // is 1.
  if (!pathReview.offersNothing()) return kExitOK;
  err << "tidemark-cli: nothing can be removed: every input is refused or missing\n";
  return kExitFailed;
}

// Unticks every found item at, inside or around an excluded path: removing a
// folder would take the excluded file inside it along. A path that touches
// no item is likely a typing error, and the item meant would be removed.
std::optional<std::string> leaveOut(AppModel& model, const std::vector<std::filesystem::path>& excludes) {
  for (const auto& exclude : excludes) {
    // A relative path counts from the working directory; it is made absolute and standardized so
    // that it compares with the items' own paths.
    const std::filesystem::path place = standardized(std::filesystem::absolute(exclude));
    bool matched = false;
    for (const auto& result : model.results()) {
      for (const auto& item : result.items) {
        // Skips items that are neither the place itself, nor inside it, nor around it. Excluding
        // /h/a/b unticks /h/a/b, /h/a/b/c and /h/a, but not /h/d.
        if (item.url != place && !isInside(item.url, place) && !isInside(place, item.url)) continue;
        model.setItemSelected(item, false);
        // Set even when the item was unticked before, so excluding something in a category that
        // was not chosen is no error.
        matched = true;
      }
    }
    if (!matched) {
      return "--exclude " + quotedInMessage(exclude.native()) + " is none of the items found, nor inside or around one";
    }
  }
  return std::nullopt;
}

int cleanCommand(const CliArguments& args, std::ostream& out, std::ostream& err) {
  AppModel model(modelOptions(args));
  if (refusesCatalogue(model, err)) return kExitUsage;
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
  const LeftOut leftOut = leftOutByClean(model, args);
  if (!args.yes) {
    if (args.json) {
      out << dumpJson(scanJson(model)) << '\n';
    } else {
      printPlan(model, leftOut, out);
    }
    return kExitOK;
  }
  const int stoppedBy = runCleanup(model, [&] { model.cleanSelection(); });
  return reportCleanup(model, args, leftOut, stoppedBy, out, err);
}

// Whether the command moves, deletes or puts back items, rather than only
// reading: what it creates in a home must belong to the home's owner.
bool actsOnItems(const CliArguments& args) {
  return ((args.command == "clean" || args.command == "remove") && args.yes) ||
         (args.command == "trash" && args.remove && args.yes) || args.command == "restore";
}

// Where a home that is a link leads, and how to work on the folder itself:
// the work is done below held folders that a link must not redirect.
std::string linkedHomeHint(const std::filesystem::path& home) {
  std::error_code error;
  const std::filesystem::path real = std::filesystem::canonical(home, error);
  if (error) return "";
  return " It leads to " + quotedInMessage(real.native()) + "; to work on that folder, give it: --home " +
         shellWord(real.native());
}

}  // namespace

// The count alone decides the status: 2 failures with the verb "delete" print "could not delete 2
// items" and give 1.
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
  if (args.command == "list") return listCommand(args, out, err);
  const std::filesystem::path home = AppModel::resolveHome(modelOptions(args));
  if (const auto problem = homeFolderProblem(home)) {
    const QString quotedHome = QString::fromStdString(quotedInMessage(home.native()));
    err << "tidemark-cli: " << AppModel::describeHomeProblem(*problem, quotedHome).toStdString()
        << (*problem == HomeProblem::symbolicLink ? linkedHomeHint(home) : "") << '\n';
    return kExitUsage;
  }
  if (const auto owner = actsOnItems(args) ? foreignHomeOwner(home) : std::nullopt) {
    err << "tidemark-cli: the home folder " << quotedInMessage(home.native()) << " belongs to user " << userName(*owner)
        << "; run as that user\n";
    return kExitUsage;
  }
  // Said each time: the command line keeps no settings to remember it by,
  // and --layout silences it.
  if (chooseLayout(home, args.layout).homeLooksLikeMacos) {
    err << "tidemark-cli: " << quotedInMessage(home.native())
        << " looks like a macOS home; using the Linux layout (add --layout macos to use the macOS one)\n";
  }
  if (args.command == "scan") return scanCommand(args, out, err);
  if (args.command == "inspect") return inspectCommand(args, out, err);
  if (args.command == "clean") return cleanCommand(args, out, err);
  if (args.command == "remove") return removeCommand(args, out, err);
  if (args.command == "trash") return trashCommand(args, out, err);
  return restoreCommand(args, out, err);
}

}  // namespace tidemark::cli
