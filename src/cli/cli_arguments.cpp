#include "cli/cli_arguments.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>

#include "format/quoted_text.h"
#include "platform/env/main_bundle.h"

namespace tidemark::cli {

namespace {

// Which options each command accepts.
const std::map<std::string, std::set<std::string>>& allowedOptions() {
  static const std::map<std::string, std::set<std::string>> table = {
      {"list", {"--layout", "--rules", "--json"}},
      {"scan", {"--home", "--layout", "--rules", "--full-disk-access", "--items", "--json"}},
      {"inspect", {"--home", "--layout", "--full-disk-access", "--json"}},
      {"remove",
       {"--home", "--layout", "--full-disk-access", "--exclude", "--include", "--quit-apps", "--yes", "--json"}},
      {"clean", {"--home", "--layout", "--rules", "--recommended", "--category", "--exclude", "--yes", "--json"}},
      {"trash", {"--home", "--layout", "--history", "--cleanup", "--remove", "--yes", "--json"}},
      {"restore", {"--home", "--layout", "--history", "--cleanup", "--json"}},
  };
  return table;
}

// The short forms of the options used most; each is a flag, so several
// combine in one word ("-vj").
std::optional<std::string> longForm(char letter) {
  switch (letter) {
    case 'j': return "--json";
    case 'y': return "--yes";
    case 'v': return "--items";
    case 'h': return "--help";
    default: return std::nullopt;
  }
}

bool takesValue(const std::string& option) {
  return isLaunchOption(option) || option == "--category" || option == "--exclude" || option == "--include" ||
         option == "--cleanup" || option == "--history";
}

bool isKnownOption(const std::string& option) {
  if (option == "--help" || option == "--version") return true;
  return std::ranges::any_of(allowedOptions(), [&](const auto& command) { return command.second.contains(option); });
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
  if (option == "--include") out.includes.emplace_back(value);
  if (option == "--history") out.historyFile = value;
  if (option == "--cleanup" && !(out.cleanup = cleanupId(value))) {
    return "--cleanup needs the id of a cleanup as \"tidemark-cli trash\" lists it, not " + quotedInMessage(value);
  }
  if (option == "--items") out.items = true;
  if (option == "--json") out.json = true;
  if (option == "--yes") out.yes = true;
  if (option == "--recommended") out.recommended = true;
  if (option == "--remove") out.remove = true;
  if (option == "--quit-apps") out.quitApps = true;
  return std::nullopt;
}

std::optional<std::string> checkCombination(const CliArguments& a) {
  if ((a.command == "inspect" || a.command == "remove") && a.paths.empty())
    return a.command + " needs at least one PATH";
  const bool takesPaths =
      a.command == "inspect" || a.command == "remove" || a.command == "restore" || a.command == "trash";
  if (!takesPaths && !a.paths.empty()) return "unexpected argument " + quotedInMessage(a.paths.front().native());
  if (a.command == "clean" && a.recommended == !a.categories.empty()) {
    return "clean needs either --recommended or one or more --category ID";
  }
  if (a.command == "trash" && a.yes && !a.remove) return "trash takes --yes only with --remove";
  return std::nullopt;
}

// One option as written, in its long form, with its value when it takes one.
struct GivenOption {
  std::string name;
  std::string value;
};

// The command line split into options and the other words (the command
// first), checked only for what needs no command: every option must exist,
// a value comes exactly where one is taken. An on/off flag never takes
// "=value": "--yes=no" must not read as yes.
struct SplitLine {
  std::vector<GivenOption> options;
  std::vector<std::string> words;
  std::string error;
  bool help = false;
  bool version = false;
};

SplitLine splitLine(const std::vector<std::string>& args) {
  SplitLine line;
  for (std::size_t i = 0; i < args.size() && line.error.empty(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--") {
      line.words.insert(line.words.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
      break;
    }
    if (arg.size() < 2 || arg[0] != '-') {
      line.words.push_back(arg);
    } else if (arg[1] != '-') {
      for (const char letter : arg.substr(1)) {
        const auto option = longForm(letter);
        if (!option) {
          line.error = "unknown option " + quotedInMessage("-" + std::string(1, letter));
          break;
        }
        line.options.push_back({*option, {}});
      }
    } else {
      const auto eq = arg.find('=');
      GivenOption option{arg.substr(0, eq), eq == std::string::npos ? std::string() : arg.substr(eq + 1)};
      if (!isKnownOption(option.name)) {
        line.error = "unknown option " + quotedInMessage(option.name);
      } else if (!takesValue(option.name) && eq != std::string::npos) {
        line.error = option.name + " takes no value (" + quotedInMessage(arg) + ")";
      } else if (takesValue(option.name) && eq == std::string::npos) {
        if (i + 1 == args.size())
          line.error = option.name + " needs a value";
        else
          option.value = args[++i];
      }
      line.options.push_back(std::move(option));
    }
  }
  for (const auto& option : line.options) {
    line.help = line.help || option.name == "--help";
    line.version = line.version || option.name == "--version";
  }
  return line;
}

}  // namespace

ParseResult parseArguments(const std::vector<std::string>& args) {
  const SplitLine line = splitLine(args);
  if (!line.error.empty()) return {std::nullopt, line.error};
  if (line.help || (!line.words.empty() && line.words.front() == "help")) return {std::nullopt, {}, true};
  if (line.version) return {std::nullopt, {}, false, true};
  if (line.words.empty()) return {std::nullopt, "no command given"};
  CliArguments out;
  out.command = line.words.front();
  const auto allowed = allowedOptions().find(out.command);
  if (allowed == allowedOptions().end()) return {std::nullopt, "unknown command " + quotedInMessage(out.command)};
  out.paths.assign(line.words.begin() + 1, line.words.end());
  for (const auto& option : line.options) {
    if (!allowed->second.contains(option.name)) {
      return {std::nullopt, out.command + " takes no option " + option.name};
    }
    if (auto error = applyOption(out, option.name, option.value)) return {std::nullopt, *error};
  }
  if (auto error = checkCombination(out)) return {std::nullopt, *error};
  return {std::move(out), {}};
}

std::string usageText() {
  return "Usage: tidemark-cli COMMAND [OPTIONS]\n"
         "\n"
         "Commands:\n"
         "  list     Lists the categories of the catalogue with the ids clean takes.\n"
         "           tidemark-cli list [--layout macos|linux] [--rules FILE] [-j]\n"
         "  scan     Scans the home and shows what each category found.\n"
         "           tidemark-cli scan [--home DIR] [--layout macos|linux] [--rules FILE]\n"
         "                             [--full-disk-access yes|no] [-v] [-j]\n"
         "  inspect  Shows what removing these apps, files or folders would take with it.\n"
         "           tidemark-cli inspect [--home DIR] [--layout macos|linux] [--full-disk-access yes|no]\n"
         "                                [-j] PATH...\n"
         "  remove   Shows inspect's review; with --yes moves the ticked items to the Trash as\n"
         "           a cleanup that restore puts back, once the apps among them have quit.\n"
         "           tidemark-cli remove [--home DIR] [--layout L] [--full-disk-access yes|no]\n"
         "                               [--include PATH ...] [--exclude PATH ...] [--quit-apps] [-y] [-j] PATH...\n"
         "  clean    Shows what cleaning would remove; with --yes moves it to the Trash\n"
         "           (the Trash category's items are deleted for good).\n"
         "           tidemark-cli clean [--home DIR] [--layout L] [--rules FILE] (--recommended | --category ID ...)\n"
         "                              [--exclude PATH ...] [-y] [-j]\n"
         "  trash    Lists what Tidemark's cleanups moved to the Trash, by cleanup (not the rest\n"
         "           of the Trash); --remove shows what it would delete for good, with --yes\n"
         "           deletes exactly that.\n"
         "           tidemark-cli trash [--home DIR] [--layout L] [--history FILE] [--cleanup ID]\n"
         "                              [--remove [-y]] [-j] [PATH...]\n"
         "  restore  Puts back the items of the newest cleanup, of cleanup ID, or the items named,\n"
         "           that are still in the Trash.\n"
         "           tidemark-cli restore [--home DIR] [--layout L] [--history FILE] [--cleanup ID] [-j] [PATH...]\n"
         "\n"
         "Options:\n"
         "  -j, --json                 machine output (JSON) instead of text\n"
         "  -y, --yes                  really clean, remove or delete; without it nothing is changed\n"
         "  -v, --items                list every item found below its category\n"
         "  --category ID              a category to clean (\"tidemark-cli list\" shows the ids)\n"
         "  --exclude PATH             leave out the items at, inside or around PATH\n"
         "  --include PATH (remove)    tick an item of the review that starts unticked\n"
         "  --quit-apps (remove)       quit the apps being removed that are running, then go on\n"
         "  --cleanup ID               the cleanup with this id, as \"tidemark-cli trash\" lists it\n"
         "  --history FILE             (trash, restore) the cleanups of this history instead of the\n"
         "                             home's: one set aside as unreadable, or a cleanup's items file\n"
         "  PATH (trash, restore)      an item a cleanup moved, by its original place or its place\n"
         "                             in the Trash\n"
         "  --home DIR                 the home folder to work on (default: yours)\n"
         "  --layout macos|linux       the home's layout (default: linux, whatever the home\n"
         "                             holds)\n"
         "  --rules FILE               another catalogue (default: the layout's shipped one,\n"
         "                             rules.json or rules-linux.json)\n"
         "  --full-disk-access yes|no  take Full Disk Access as granted or not (default: probed)\n"
         "  -h, --help                 this text\n"
         "  --version                  the version of tidemark-cli\n"
         "Options may come before the command too; -v, -j and -y combine (-vj); \"--\" ends\n"
         "the options. A cleanup, removal, restore or removal from the Trash acts only on a\n"
         "home of your own.\n"
         "\n"
         "Sizes are the space files take on disk (allocated blocks), in decimal units:\n"
         "1 KB = 1000 bytes, 1 MB = 1000 KB.\n";
}

std::string versionText() { return "tidemark-cli " + mainBundle().shortVersion().value_or("unknown") + "\n"; }

}  // namespace tidemark::cli
