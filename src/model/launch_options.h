// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "model/app_model_options.h"

namespace tidemark {

// The start-up options both front ends take: another home, its layout,
// another catalogue, and Full Disk Access forced on or off (for demos and
// tests).
struct LaunchOptions {
  std::filesystem::path home;
  std::optional<LayoutKind> layout;
  std::filesystem::path rulesFile;
  std::optional<bool> fullDiskAccess;
};

// Whether `option` ("--home") is one of them; each takes a value.
bool isLaunchOption(const std::string& option);

// Stores one option's value; an error text when the value is not usable.
std::optional<std::string> applyLaunchOption(LaunchOptions& options, const std::string& option,
                                             const std::string& value);

// How an error text shows a path; by default in double quotes.
using PathInText = std::function<std::string(const std::filesystem::path&)>;

// Checks the home and the catalogue before anything is read; an error text
// when one is missing or unreadable.
std::optional<std::string> checkLaunchOptions(const LaunchOptions& options, const PathInText& shown = {});

// The model's options for these; a relative home is taken from the current folder.
AppModelOptions modelOptions(const LaunchOptions& options);

}  // namespace tidemark
