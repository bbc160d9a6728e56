/*
 * Turns command line options into the options of the model. applyLaunchOption stores one value at
 * a time, checkLaunchOptions then holds the stored paths against the disk, and modelOptions
 * carries them over. Errors come back as text to show; an absent result means there was none.
 */
#include "model/launch_options.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>

#include "rules/category_rule.h"

namespace tidemark {

bool isLaunchOption(const std::string& option) {
  return option == "--home" || option == "--layout" || option == "--rules" || option == "--full-disk-access";
}

// An unknown option is passed over without an error, so isLaunchOption has to be asked first.
std::optional<std::string> applyLaunchOption(LaunchOptions& options, const std::string& option,
                                             const std::string& value) {
  if (value.empty()) return option + " needs a value";
  if (option == "--home") options.home = value;
  if (option == "--rules") options.rulesFile = value;
  // Stores and tests in one step: an unknown word leaves the layout absent and returns the error.
  if (option == "--layout" && !(options.layout = layoutKindFromString(value))) {
    return "--layout takes macos or linux, not \"" + value + "\"";
  }
  if (option == "--full-disk-access") {
    if (value != "yes" && value != "no") return "--full-disk-access takes yes or no, not \"" + value + "\"";
    options.fullDiskAccess = value == "yes";
  }
  return std::nullopt;
}

namespace {
// The catalogue's text; absent when it is no regular file (a folder, a FIFO
// that would never end) or cannot be read.
std::optional<std::string> catalogueText(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  try {
    std::ifstream in(file, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Reaching the end through these iterators does not set the fail state, so this catches a file
    // that could not be opened.
    if (!in) return std::nullopt;
    return text;
  } catch (const std::exception&) {
    // The stream reports some read errors by throwing.
    return std::nullopt;
  }
}
}  // namespace

std::optional<std::string> checkLaunchOptions(const LaunchOptions& options, const PathInText& shown) {
  const auto quoted = [&](const std::filesystem::path& path) {
    return shown ? shown(path) : "\"" + path.string() + "\"";
  };
  std::error_code ec;
  if (!options.home.empty() && !std::filesystem::is_directory(options.home, ec)) {
    return "home folder " + quoted(options.home) + " does not exist or is not a folder";
  }
  if (options.rulesFile.empty()) return std::nullopt;
  const std::optional<std::string> text = catalogueText(options.rulesFile);
  if (!text) return "cannot read rules file " + quoted(options.rulesFile);
  // An empty catalogue is only valid when the file says so.
  const auto parsed = nlohmann::json::parse(*text, nullptr, false);
  if (decodeCatalogue(*text).empty() && !(parsed.is_array() && parsed.empty())) {
    return "rules file " + quoted(options.rulesFile) + " is not a valid catalogue";
  }
  return std::nullopt;
}

AppModelOptions modelOptions(const LaunchOptions& options) {
  AppModelOptions model;
  // A relative home is resolved against the current folder now; an empty one stays empty, so the
  // model's default applies.
  if (!options.home.empty()) model.home = std::filesystem::absolute(options.home);
  model.layout = options.layout;
  model.rulesFile = options.rulesFile;
  model.fullDiskAccess = options.fullDiskAccess;
  return model;
}

}  // namespace tidemark
