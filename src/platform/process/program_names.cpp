// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/process/program_names.h"

#include <algorithm>
#include <array>

namespace tidemark {

namespace {

// Works out the lower-case names a running program may be known by, purely from the strings passed
// in. programNamesOf collects file names and first words in a set, then asks scriptProgram whether
// the program is an interpreter. scriptProgram steps over the interpreter's options to the script
// or module, and programOfScript strips a script's folder, extension, "-cli" ending and version.
std::string asciiLowercased(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

std::string_view baseName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Without a space find gives npos, and substr then returns the whole text.
std::string_view firstWord(std::string_view text) { return text.substr(0, text.find(' ')); }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "python3.11" is "python": a version after the name says nothing more.
std::string_view withoutVersion(std::string_view name) {
  while (!name.empty() && (isDigit(name.back()) || name.back() == '.')) name.remove_suffix(1);
  return name;
}

enum class Interpreter { none, node, python, other };

// Expects a lower-cased base name, as scriptProgram passes it; the comparisons are exact. Bun
// counts as node and so shares its option lists.
Interpreter interpreterOf(std::string_view program) {
  const std::string_view name = withoutVersion(program);
  if (name == "node" || name == "nodejs" || name == "bun") return Interpreter::node;
  if (name == "python" || name == "pypy") return Interpreter::python;
  if (name == "ruby" || name == "perl") return Interpreter::other;
  return Interpreter::none;
}

// Options that take the next argument as their value, and those after which
// no script follows (the code is on the command line).
constexpr std::array<std::string_view, 8> kNodeValueOptions = {
    "-r", "--require", "--import", "--loader", "--input-type", "--experimental-loader", "--conditions", "-C"};
constexpr std::array<std::string_view, 4> kCodeOptions = {"-e", "--eval", "-p", "--print"};

template <std::size_t N>
bool isOneOf(std::string_view text, const std::array<std::string_view, N>& list) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

// "npm" of "npm-cli.js", "yarn" of "yarn-4.1.0.cjs", "pip3" of "pip3".
std::string programOfScript(std::string_view script) {
  std::string_view name = baseName(script);
  for (std::string_view extension : {".js", ".cjs", ".mjs", ".py", ".rb", ".pl"}) {
    if (name.ends_with(extension)) {
      name.remove_suffix(extension.size());
      break;
    }
  }
  // This has to follow the extension step: "npm-cli.js" ends in "-cli" only once ".js" is gone.
  if (name.ends_with("-cli")) name.remove_suffix(4);
  // A version joined on by "-": "yarn-4.1.0".
  if (const std::size_t dash = name.find('-');
      dash != std::string_view::npos && dash + 1 < name.size() && isDigit(name[dash + 1])) {
    // For "yarn-4.1.0" the first dash is at 4 and a digit follows, which leaves "yarn". A first
    // dash followed by a letter cuts nothing.
    name = name.substr(0, dash);
  }
  return asciiLowercased(name);
}

}  // namespace

std::string scriptProgram(std::string_view interpreter, const std::vector<std::string>& commandLine) {
  const Interpreter kind = interpreterOf(asciiLowercased(baseName(interpreter)));
  if (kind == Interpreter::none) return {};
  // Argument 0 is the name the interpreter was started as, so the search begins at 1.
  for (std::size_t i = 1; i < commandLine.size(); ++i) {
    const std::string& argument = commandLine[i];
    // After "--" the next argument is the script even if it begins with a dash.
    if (argument == "--") return i + 1 < commandLine.size() ? programOfScript(commandLine[i + 1]) : std::string();
    // The first argument that is no option is the script. A lone "-" means the program is read
    // from standard input, so there is no name to give.
    if (!argument.starts_with('-') || argument == "-")
      return argument == "-" ? std::string() : programOfScript(argument);
    if (kind == Interpreter::python && argument == "-m") {
      if (i + 1 == commandLine.size()) return {};
      const std::string& module = commandLine[i + 1];
      // A submodule counts as its top package: "pip.__main__" gives "pip".
      return asciiLowercased(std::string_view(module).substr(0, module.find('.')));
    }
    if (kind == Interpreter::python ? argument == "-c" : isOneOf(argument, kCodeOptions)) return {};
    const bool takesValue = kind == Interpreter::node
                                ? isOneOf(argument, kNodeValueOptions)
                                : (kind == Interpreter::python && (argument == "-W" || argument == "-X"));
    // Skips the option's value, which would otherwise pass for the script: "node -r ./hook.js
    // app.js" must give "app", not "hook".
    if (takesValue) ++i;
  }
  return {};
}

std::set<std::string> programNamesOf(const std::filesystem::path& executable,
                                     const std::vector<std::string>& commandLine, std::string_view commandName) {
  std::set<std::string> names;
  const auto add = [&names](std::string_view name) {
    if (!name.empty()) names.insert(asciiLowercased(name));
  };
  add(executable.filename().native());
  add(commandName);
  add(firstWord(commandName));
  if (!commandLine.empty()) {
    add(baseName(commandLine.front()));
    // The first word is cut before the folder, because later words may hold slashes: "/usr/bin/npm
    // run a/b" gives "npm" here, while the line above gives "b".
    add(baseName(firstWord(commandLine.front())));
  }
  // The interpreter is known by its executable, or by the name it was started as.
  for (std::string_view interpreter :
       {std::string_view(executable.native()),
        commandLine.empty() ? std::string_view() : std::string_view(commandLine.front())}) {
    // The executable is tried first. The started-as name matters only when that yields no script,
    // for instance when the executable path is empty.
    if (std::string script = scriptProgram(interpreter, commandLine); !script.empty()) {
      add(script);
      break;
    }
  }
  return names;
}

}  // namespace tidemark
