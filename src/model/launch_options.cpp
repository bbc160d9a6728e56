#include "model/launch_options.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>

#include "rules/category_rule.h"

namespace tidemark {

bool isLaunchOption(const std::string& option) {
  return option == "--home" || option == "--rules" || option == "--full-disk-access";
}

std::optional<std::string> applyLaunchOption(LaunchOptions& options, const std::string& option,
                                             const std::string& value) {
  if (value.empty()) return option + " needs a value";
  if (option == "--home") options.home = value;
  if (option == "--rules") options.rulesFile = value;
  if (option == "--full-disk-access") {
    if (value != "yes" && value != "no") return "--full-disk-access takes yes or no, not \"" + value + "\"";
    options.fullDiskAccess = value == "yes";
  }
  return std::nullopt;
}

std::optional<std::string> checkLaunchOptions(const LaunchOptions& options) {
  std::error_code ec;
  if (!options.home.empty() && !std::filesystem::is_directory(options.home, ec)) {
    return "home folder \"" + options.home.string() + "\" does not exist or is not a folder";
  }
  if (options.rulesFile.empty()) return std::nullopt;
  std::ifstream in(options.rulesFile, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!in || !std::filesystem::is_regular_file(options.rulesFile, ec)) {
    return "cannot read rules file \"" + options.rulesFile.string() + "\"";
  }
  // An empty catalogue is only valid when the file says so.
  const auto parsed = nlohmann::json::parse(text, nullptr, false);
  if (decodeCatalogue(text).empty() && !(parsed.is_array() && parsed.empty())) {
    return "rules file \"" + options.rulesFile.string() + "\" is not a valid catalogue";
  }
  return std::nullopt;
}

AppModelOptions modelOptions(const LaunchOptions& options) {
  AppModelOptions model;
  if (!options.home.empty()) model.home = std::filesystem::absolute(options.home);
  model.rulesFile = options.rulesFile;
  model.fullDiskAccess = options.fullDiskAccess;
  return model;
}

}  // namespace tidemark
