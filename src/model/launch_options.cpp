// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/launch_options.h"

#include "model/app_model.h"
#include "rules/catalogue_file.h"

namespace tidemark {

// Turns start-up options from text into the model's options in three steps. Each option's value is
// stored by itself, the collected set is then checked against the disk, and the result is copied
// into the options the model starts from. The first two report a problem as an error text and
// success as no value, so a caller stops at the first text it gets.
bool isLaunchOption(const std::string& option) {
  return option == "--home" || option == "--layout" || option == "--rules" || option == "--full-disk-access";
}

std::optional<std::string> applyLaunchOption(LaunchOptions& options, const std::string& option,
                                             const std::string& value) {
  if (value.empty()) return option + " needs a value";
  if (option == "--home") options.home = value;
  if (option == "--rules") options.rulesFile = value;
  // The result is assigned before it is tested, so an unknown name also clears a layout stored
  // earlier.
  if (option == "--layout" && !(options.layout = layoutKindFromString(value))) {
    return "--layout takes macos or linux, not \"" + value + "\"";
  }
  if (option == "--full-disk-access") {
    if (value != "yes" && value != "no") return "--full-disk-access takes yes or no, not \"" + value + "\"";
    options.fullDiskAccess = value == "yes";
  }
  return std::nullopt;
}

std::optional<std::string> checkLaunchOptions(const LaunchOptions& options, const PathInText& shown) {
  const auto quoted = [&](const std::filesystem::path& path) {
    return shown ? shown(path) : "\"" + path.string() + "\"";
  };
  // With an error code the check does not throw; a folder that cannot be examined is reported like
  // a missing one.
  std::error_code ec;
  if (!options.home.empty() && !std::filesystem::is_directory(options.home, ec)) {
    return "home folder " + quoted(options.home) + " does not exist or is not a folder";
  }
  if (options.rulesFile.empty()) return std::nullopt;
  const DecodedCatalogue catalogue = readCatalogue(options.rulesFile);
  if (!catalogue.problem) return std::nullopt;
  const QString shownFile = QString::fromStdString(quoted(options.rulesFile));
  return AppModel::describeCatalogueProblem(*catalogue.problem, shownFile).toStdString();
}

AppModelOptions modelOptions(const LaunchOptions& options) {
  AppModelOptions model;
  // An empty home stays empty, which ModelSetup::resolveHome takes as the current user's home.
  if (!options.home.empty()) model.home = std::filesystem::absolute(options.home);
  model.layout = options.layout;
  model.rulesFile = options.rulesFile;
  model.fullDiskAccess = options.fullDiskAccess;
  return model;
}

}  // namespace tidemark
