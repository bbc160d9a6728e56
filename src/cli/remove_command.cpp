// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/remove_command.h"

#include <QEventLoop>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "cli/cleanup_run.h"
#include "cli/cli_commands.h"
#include "cli/cli_json.h"
#include "cli/drop_choice.h"
#include "cli/path_review_text.h"
#include "format/list_text.h"
#include "format/quoted_text.h"
#include "model/app_model.h"
#include "platform/process/running_apps.h"

namespace tidemark::cli {

namespace {

// "Junipero Chat and Editor", each name once.
std::string appNames(const std::vector<RunningApp>& apps) {
  // Duplicates are dropped after quoting, so the names keep the order in which they were first
  // seen and two processes of one app read as one name.
  std::vector<std::string> names;
  for (const auto& app : apps) {
    const std::string name = quoteForTerminal(app.name);
    if (std::ranges::find(names, name) == names.end()) names.push_back(name);
  }
  return formatList(names);
}

// Compares names, not processes: two processes called the same still count as one app, so messages
// say "it" and "is". An empty list gives false without front() being touched, because any_of then
// never calls the lambda.
bool severalApps(const std::vector<RunningApp>& apps) {
  return std::ranges::any_of(apps, [&](const RunningApp& app) { return app.name != apps.front().name; });
}

// Asks the apps to quit and waits as the desktop program does; returns those
// still running after that.
std::vector<RunningApp> quitApps(AppModel& model, std::vector<RunningApp> apps) {
  // If the callback runs before quitApps returns, its loop.quit() hits a loop that has not started
  // and is lost; this flag then keeps exec() from waiting for a call that has already come.
  bool done = false;
  QEventLoop loop;
  model.quitApps(apps, [&] {
    done = true;
    loop.quit();
  });
  if (!done) loop.exec();
  // Each app is asked about again once the wait is over, so an empty result means that every one
  // has ended.
  std::erase_if(apps, [&](const RunningApp& app) { return model.options().runningApps->isTerminated(app); });
  return apps;
}

Json runningAppsJson(const std::vector<RunningApp>& apps) {
  Json list = Json::array();
  for (const auto& app : apps) {
    list.push_back({{"name", app.name},
                    {"bundleID", app.bundleIdentifier ? Json(*app.bundleIdentifier) : Json(nullptr)},
                    {"pid", app.pid}});
  }
  return list;
}

// The review as chosen, and how to go on; nothing is changed.
void printPlan(const PathReview& chosen, const std::vector<RunningApp>& running, const CliArguments& args,
               std::ostream& out) {
  // Returns before any plain text is written, so the output stays a single JSON document.
  if (args.json) {
    Json json = reviewJson(chosen);
    json["runningApps"] = runningAppsJson(running);
    out << dumpJson(json) << '\n';
    return;
  }
  printPathReview(chosen, out);
  if (!running.empty()) {
    out << "Running now: " << appNames(running) << " (quit " << (severalApps(running) ? "them" : "it")
        << " first, or add --quit-apps).\n";
  }
  out << "Nothing was changed; add --yes to move the ticked items to the Trash.\n";
}

}  // namespace

// Every check that can refuse comes before the first change: refused paths, a bad choice, an empty
// choice, then running apps. Only after those are apps asked to quit, and the cleanup comes last.
int removeCommand(const CliArguments& args, std::ostream& out, std::ostream& err) {
  AppModel model(modelOptions(args));
  const PathReview pathReview = reviewPaths(model, args.paths);
  // The plan is still printed without --yes, so the user sees why each input was refused, but the
  // status is a failure either way.
  if (pathReview.offersNothing()) {
    if (!args.yes) printPlan(pathReview, {}, args, out);
    err << "tidemark-cli: nothing can be removed: every input is refused or missing\n";
    return kExitFailed;
  }
  const DropChoice choice = chooseEntries(pathReview.review, args.includes, args.excludes);
  if (choice.error) {
    err << "tidemark-cli: " << *choice.error << '\n';
    return kExitUsage;
  }
  // Worked out from the selection, so it must follow chooseEntries; the plan and the checks below
  // share this list.
  std::vector<RunningApp> running = model.runningAppsToQuit(pathReview.review, choice.selection);
  if (!args.yes) {
    printPlan(withTicks(pathReview, choice.selection), running, args, out);
    return kExitOK;
  }
  // Having nothing ticked is a failure only with --yes; a plan with no ticks has already returned
  // kExitOK above.
  if (choice.selection.empty()) {
    err << "tidemark-cli: nothing is ticked, so nothing was removed\n";
    return kExitFailed;
  }
  if (!running.empty() && !args.quitApps) {
    err << "tidemark-cli: " << appNames(running) << (severalApps(running) ? " are" : " is") << " running; quit "
        << (severalApps(running) ? "them" : "it") << " first, or add --quit-apps\n";
    return kExitFailed;
  }
  // Reached with running apps only when --quit-apps was given. The assignment replaces the list
  // with the apps still running, so the message names just those, and one that stays is enough to
  // stop the removal.
  if (!running.empty() && !(running = quitApps(model, std::move(running))).empty()) {
    err << "tidemark-cli: " << appNames(running) << " did not quit; nothing was removed\n";
    return kExitFailed;
  }
  const int stoppedBy = runCleanup(model, [&] { model.confirmDropReview(pathReview.review, choice.selection); });
  return reportCleanup(model, args, {}, stoppedBy, out, err);
}

}  // namespace tidemark::cli
