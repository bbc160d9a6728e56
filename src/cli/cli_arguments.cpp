#include "cli/cli_arguments.h"

#include <charconv>
#include <map>
#include <set>

#include "platform/main_bundle.h"

namespace tidemark::cli {

namespace {

// Which options each command accepts.
const std::map<std::string, std::set<std::string>>& allowedOptions() {
  static const std::map<std::string, std::set<std::string>> table = {
      {"list", {"--rules", "--json"}},
      {"scan", {"--home", "--rules", "--full-disk-access", "--items", "--json"}},
      {"inspect", {"--home", "--full-disk-access", "--json"}},
      {"clean", {"--home", "--rules", "--recommended", "--category", "--exclude", "--yes", "--json"}},
      {"trash", {"--home", "--cleanup", "--remove", "--yes", "--json"}},
      {"restore", {"--home", "--cleanup", "--json"}},
  };
  return table;
}

// The short forms of the options used most.
std::string longForm(const std::string& option) {
  if (option == "-j") return "--json";
  if (option == "-y") return "--yes";
  if (option == "-v") return "--items";
  return option;
}

bool takesValue(const std::string& option) {
  return isLaunchOption(option) || option == "--category" || option == "--exclude" || option == "--cleanup";
}

// A cleanup's id as `trash` lists it: 1, 2, ...
std::optional<std::int64_t> cleanupId(const std::string& value) {
  std::int64_t number = 0;
  const char* end = value.data() + value.size();
  const auto [stop, error] = std::from_chars(value.data(), end, number);
  if (error != std::errc() || stop != end || number <= 0) return std::nullopt;
  return number;
}

std::optional<std::string> applyOption(CliArguments& out, const std::string& option, const std::string& value) {
  if (isLaunchOption(option)) return applyLaunchOption(out, option, value);
  if (takesValue(option) && value.empty()) return option + " needs a value";
  if (option == "--category") out.categories.push_back(value);
  if (option == "--exclude") out.excludes.emplace_back(value);
  if (option == "--cleanup" && !(out.cleanup = cleanupId(value))) {
    return "--cleanup needs the id of a cleanup as \"tidemark-cli trash\" lists it, not \"" + value + "\"";
  }
  if (option == "--items") out.items = true;
  if (option == "--json") out.json = true;
  if (option == "--yes") out.yes = true;
  if (option == "--recommended") out.recommended = true;
  if (option == "--remove") out.remove = true;
  return std::nullopt;
}

std::optional<std::string> checkCombination(const CliArguments& a) {
  if (a.command == "inspect" && a.paths.empty()) return "inspect needs at least one PATH";
  const bool takesPaths = a.command == "inspect" || a.command == "restore" || a.command == "trash";
  if (!takesPaths && !a.paths.empty()) return "unexpected argument \"" + a.paths.front().string() + "\"";
  if (a.command == "clean" && a.recommended == !a.categories.empty()) {
    return "clean needs either --recommended or one or more --category ID";
  }
  if (a.command == "trash" && a.yes && !a.remove) return "trash takes --yes only with --remove";
  return std::nullopt;
}

}  // namespace

ParseResult parseArguments(const std::vector<std::string>& args) {
  ParseResult result;
  if (args.empty()) return {std::nullopt, "no command given", false};
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") return {std::nullopt, {}, true};
  if (args[0] == "--version") return {std::nullopt, {}, false, true};
  CliArguments out;
  out.command = args[0];
  const auto allowed = allowedOptions().find(out.command);
  if (allowed == allowedOptions().end()) return {std::nullopt, "unknown command \"" + out.command + "\"", false};

  for (std::size_t i = 1; i < args.size(); ++i) {
    std::string option = longForm(args[i]);
    std::string value;
    if (option == "--help" || option == "-h") return {std::nullopt, {}, true};
    if (option.rfind("--", 0) != 0 || option == "--") {
      if (option == "--") {
        for (++i; i < args.size(); ++i) out.paths.emplace_back(args[i]);
        break;
      }
      out.paths.emplace_back(option);
      continue;
    }
    if (const auto eq = option.find('='); eq != std::string::npos) {
      value = option.substr(eq + 1);
      option.resize(eq);
    } else if (takesValue(option)) {
      if (i + 1 >= args.size()) return {std::nullopt, option + " needs a value", false};
      value = args[++i];
    }
    if (!allowed->second.contains(option)) {
      return {std::nullopt, "unknown option \"" + option + "\" for " + out.command, false};
    }
    if (auto error = applyOption(out, option, value)) return {std::nullopt, *error, false};
  }
  if (auto error = checkCombination(out)) return {std::nullopt, *error, false};
  result.arguments = std::move(out);
  return result;
}

std::string usageText() {
  return "Usage: tidemark-cli COMMAND [OPTIONS]\n"
         "\n"
         "Commands:\n"
         "  list     Lists the categories of the catalogue with the ids clean takes.\n"
         "           tidemark-cli list [--rules FILE] [-j]\n"
         "  scan     Scans the home and shows what each category found.\n"
         "           tidemark-cli scan [--home DIR] [--rules FILE] [--full-disk-access yes|no] [-v] [-j]\n"
         "  inspect  Shows what removing these apps, files or folders would take with it.\n"
         "           tidemark-cli inspect [--home DIR] [--full-disk-access yes|no] [-j] PATH...\n"
         "  clean    Shows what cleaning would remove; with --yes moves it to the Trash\n"
         "           (the Trash category's items are deleted for good).\n"
         "           tidemark-cli clean [--home DIR] [--rules FILE] (--recommended | --category ID ...)\n"
         "                              [--exclude PATH ...] [-y] [-j]\n"
         "  trash    Lists what Tidemark's cleanups moved to the Trash, by cleanup (not the rest\n"
         "           of the Trash); --remove shows what it would delete for good, with --yes\n"
         "           deletes exactly that.\n"
         "           tidemark-cli trash [--home DIR] [--cleanup ID] [--remove [-y]] [-j] [PATH...]\n"
         "  restore  Puts back the items of the newest cleanup, of cleanup ID, or the items named,\n"
         "           that are still in the Trash.\n"
         "           tidemark-cli restore [--home DIR] [--cleanup ID] [-j] [PATH...]\n"
         "\n"
         "Options:\n"
         "  -j, --json                 machine output (JSON) instead of text\n"
         "  -y, --yes                  really clean or delete; without it nothing is changed\n"
         "  -v, --items                list every item found below its category\n"
         "  --category ID              a category to clean (\"tidemark-cli list\" shows the ids)\n"
         "  --exclude PATH             leave out the items at, inside or around PATH\n"
         "  --cleanup ID               the cleanup with this id, as \"tidemark-cli trash\" lists it\n"
         "  PATH (trash, restore)      an item a cleanup moved, by its original place or its place\n"
         "                             in the Trash\n"
         "  --home DIR                 the home folder to work on (default: yours)\n"
         "  --rules FILE               another catalogue (default: the shipped rules.json)\n"
         "  --full-disk-access yes|no  take Full Disk Access as granted or not (default: probed)\n"
         "  -h, --help                 this text\n"
         "  --version                  the version of tidemark-cli\n"
         "\n"
         "Sizes are the space files take on disk (allocated blocks), in decimal units:\n"
         "1 KB = 1000 bytes, 1 MB = 1000 KB.\n";
}

std::string versionText() { return "tidemark-cli " + mainBundle().shortVersion().value_or("unknown") + "\n"; }

}  // namespace tidemark::cli
