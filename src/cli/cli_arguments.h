// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "model/launch_options.h"

namespace tidemark::cli {

// One parsed command line of tidemark-cli.
struct CliArguments : LaunchOptions {
  std::string command;  // list, scan, inspect, remove, clean, trash, restore
  bool json = false;
  bool yes = false;
  bool recommended = false;
  bool remove = false;
  bool items = false;
  bool quitApps = false;
  std::optional<std::int64_t> cleanup;  // a cleanup's id, as `trash` lists it
  std::filesystem::path historyFile;    // another history to follow up on (one set aside)
  std::vector<std::string> categories;
  std::vector<std::filesystem::path> excludes;
  std::vector<std::filesystem::path> includes;
  std::vector<std::filesystem::path> paths;
};

struct ParseResult {
  std::optional<CliArguments> arguments;
  std::string error;  // set when arguments is absent
  bool helpRequested = false;
  bool versionRequested = false;
  std::string helpCommand;  // the command whose help is asked for; empty: all
};

// Parses argv[1..]; checks the options each command takes and their values.
ParseResult parseArguments(const std::vector<std::string>& args);

// "tidemark-cli 0.1.0", from the program's own bundle info.
std::string versionText();

}  // namespace tidemark::cli
