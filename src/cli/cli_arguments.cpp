// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli_arguments.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>

#include "cli/help_text.h"
#include "cli/nearest_name.h"
#include "format/quoted_text.h"
#include "platform/env/main_bundle.h"

namespace tidemark::cli {

namespace {

// Which options each command accepts.
const std::map<std::string, std::set<std::string>>& allowedOptions() {
  // This table is the source of the known options: splitLine checks names against it, optionNames
  // builds the suggestions from it, and parseArguments looks up the command in it. A new option
  // also needs a line in applyOption, and one in takesValue if it has a value. --help and
  // --version are absent because they are answered before a command's options are checked.
  static const std::map<std::string, std::set<std::string>> table = {
      {"list", {"--home", "--layout", "--rules", "--json"}},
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
  // An option missing here is read as a flag: splitLine then refuses "=value" and leaves the next
  // argument to be a word of its own.
  return isLaunchOption(option) || option == "--category" || option == "--exclude" || option == "--include" ||
         option == "--cleanup" || option == "--history";
}

bool isKnownOption(const std::string& option) {
  if (option == "--help" || option == "--version") return true;
  // True when some command accepts the option; whether the given command does is checked later, in
  // parseArguments, once the command is known.
  return std::ranges::any_of(allowedOptions(), [&](const auto& command) { return command.second.contains(option); });
}

// "; did you mean --recommended?" when one name is that close, as git says
// it: a typo is named, never acted on.
std::string suggestion(const std::string& word, const std::vector<std::string>& names) {
  const auto nearest = nearestName(word, names);
  return nearest ? "; did you mean " + *nearest + "?" : "";
}

std::vector<std::string> optionNames() {
  // A set, because options such as --home appear under several commands and should be offered
  // once.
  std::set<std::string> names = {"--help", "--version"};
  for (const auto& command : allowedOptions()) names.insert(command.second.begin(), command.second.end());
  return {names.begin(), names.end()};
}

// A cleanup's id as `trash` lists it: 1, 2, ...
std::optional<std::int64_t> cleanupId(const std::string& value) {
  std::int64_t number = 0;
  const char* end = value.data() + value.size();
  const auto [stop, error] = std::from_chars(value.data(), end, number);
  // The whole text must be a positive number: "12x" stops before its end, "0" and "-3" are not
  // positive, and an empty or overflowing value gives an error.
  if (error != std::errc() || stop != end || number <= 0) return std::nullopt;
  return number;
}

// Stores one option in `out` and returns an error text, or nothing on success. Repeated
// --category, --exclude and --include add up, while a repeated --history or --cleanup replaces the
// earlier value.
std::optional<std::string> applyOption(CliArguments& out, const std::string& option, const std::string& value) {
  if (isLaunchOption(option)) return applyLaunchOption(out, option, value);
  // Catches "--category=" and an empty argument alike. Launch options have already gone to
  // applyLaunchOption and do not reach this check.
  if (takesValue(option) && value.empty()) return option + " needs a value";
  if (option == "--category") out.categories.push_back(value);
  if (option == "--exclude") out.excludes.emplace_back(value);
  if (option == "--include") out.includes.emplace_back(value);
  if (option == "--history") out.historyFile = value;
  // The assignment inside the condition is intended: cleanupId gives no value for a bad id, which
  // makes the test true and returns the error.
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
  // For restore and trash the paths are optional; inspect and remove have already been refused
  // without one.
  const bool takesPaths =
      a.command == "inspect" || a.command == "remove" || a.command == "restore" || a.command == "trash";
  if (!takesPaths && !a.paths.empty()) return "unexpected argument " + quotedInMessage(a.paths.front().native());
  // True when both or neither are given: --recommended with a category compares true with true,
  // and a bare "clean" compares false with false. Exactly one of the two ways to choose must be
  // used.
  if (a.command == "clean" && a.recommended == !a.categories.empty()) {
    return "clean needs either --recommended or one or more --category ID";
  }
  if (a.command == "trash" && a.yes && !a.remove) return "trash takes --yes only with --remove";
  return std::nullopt;
}

// One option as written, in its long form, with its value when it takes one.
struct GivenOption {
  std::string name;
  // Empty for a flag, but also for "--category=", which is why applyOption asks takesValue before
  // it complains.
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
  // Stops at the first error, so the error kept is that of the leftmost bad argument.
  for (std::size_t i = 0; i < args.size() && line.error.empty(); ++i) {
    const std::string& arg = args[i];
    // Everything after "--" is a word, so a path that begins with a dash can be given.
    if (arg == "--") {
      line.words.insert(line.words.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
      break;
    }
    // An empty argument and a lone "-" count as words, not options.
    if (arg.size() < 2 || arg[0] != '-') {
      line.words.push_back(arg);
    } else if (arg[1] != '-') {
      // "-vj" becomes --items and --json. The break leaves only this inner loop; the outer one
      // ends because the error is set.
      for (const char letter : arg.substr(1)) {
        const auto option = longForm(letter);
        if (!option) {
          line.error = "unknown option " + quotedInMessage("-" + std::string(1, letter));
          break;
        }
        line.options.push_back({*option, {}});
      }
    } else {
      // Splits at the first "=", so "--home=/a=b" gives the name --home and the value "/a=b".
      const auto eq = arg.find('=');
      GivenOption option{arg.substr(0, eq), eq == std::string::npos ? std::string() : arg.substr(eq + 1)};
      if (!isKnownOption(option.name)) {
        line.error = "unknown option " + quotedInMessage(option.name) + suggestion(option.name, optionNames());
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
  // Looks at the finished options, so "-h" counts like --help, while a "--help" after "--" is a
  // word and does not.
  for (const auto& option : line.options) {
    line.help = line.help || option.name == "--help";
    line.version = line.version || option.name == "--version";
  }
  return line;
}

ParseResult refused(std::string error) {
  ParseResult result;
  result.error = std::move(error);
  return result;
}

ParseResult helpFor(std::string command) {
  ParseResult result;
  result.helpRequested = true;
  result.helpCommand = std::move(command);
  return result;
}

std::string unknownCommand(const std::string& command) {
  return "unknown command " + quotedInMessage(command) + suggestion(command, commandNames());
}

}  // namespace

// The order of the checks decides what wins: a malformed line is refused even with --help, help
// comes before --version, and both come before the command's own rules. So "list --yes --help"
// shows help, although list takes no --yes.
ParseResult parseArguments(const std::vector<std::string>& args) {
  const SplitLine line = splitLine(args);
  if (!line.error.empty()) return refused(line.error);
  const bool helpWord = !line.words.empty() && line.words.front() == "help";
  if (line.help || helpWord) {
    // "scan --help" and "help scan" give the command's own help.
    const std::size_t at = helpWord ? 1 : 0;
    // "help scan" reads the second word and "scan --help" the first. A bare "help" or "--help"
    // leaves this empty, which asks for the general help.
    const std::string command = line.words.size() > at ? line.words[at] : std::string();
    if (command.empty() || allowedOptions().contains(command)) return helpFor(command);
    return refused(unknownCommand(command));
  }
  if (line.version) {
    ParseResult version;
    version.versionRequested = true;
    return version;
  }
  if (line.words.empty()) return refused("no command given");
  CliArguments out;
  out.command = line.words.front();
  const auto allowed = allowedOptions().find(out.command);
  if (allowed == allowedOptions().end()) return refused(unknownCommand(out.command));
  // All words after the command are taken as paths here; checkCombination refuses them for
  // commands that take none.
  out.paths.assign(line.words.begin() + 1, line.words.end());
  for (const auto& option : line.options) {
    if (!allowed->second.contains(option.name)) {
      return refused(out.command + " takes no option " + option.name);
    }
    if (auto error = applyOption(out, option.name, option.value)) return refused(*error);
  }
  // Has to follow the loop, since it compares options that may come in any order.
  if (auto error = checkCombination(out)) return refused(*error);
  ParseResult parsed;
  parsed.arguments = std::move(out);
  return parsed;
}

std::string versionText() { return "tidemark-cli " + mainBundle().shortVersion().value_or("unknown") + "\n"; }

}  // namespace tidemark::cli
