// tidemark-cli: the headless front end over the same model and core.
#include <QCoreApplication>
#include <QLoggingCategory>

#include <iostream>

#include "cli/cli_arguments.h"
#include "cli/cli_commands.h"
#include "model/category_text.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // The commands say what the model warns of in their own words.
  QLoggingCategory::setFilterRules(QStringLiteral("tidemark.model.warning=false"));
  tidemark::installTranslations(app);
  const std::vector<std::string> args(argv + 1, argv + argc);
  const auto parsed = tidemark::cli::parseArguments(args);
  if (parsed.helpRequested) {
    std::cout << tidemark::cli::usageText();
    return tidemark::cli::kExitOK;
  }
  if (parsed.versionRequested) {
    std::cout << tidemark::cli::versionText();
    return tidemark::cli::kExitOK;
  }
  if (!parsed.arguments) {
    std::cerr << "tidemark-cli: " << parsed.error << "\n" << tidemark::cli::usageText();
    return tidemark::cli::kExitUsage;
  }
  return tidemark::cli::runCommand(*parsed.arguments, std::cout, std::cerr);
}
