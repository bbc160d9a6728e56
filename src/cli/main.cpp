// tidemark-cli: the headless front end over the same model and core.
#include <QCoreApplication>
#include <QLoggingCategory>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>

#include "cli/cli_arguments.h"
#include "cli/cli_commands.h"
#include "cli/help_text.h"
#include "format/quoted_text.h"
#include "model/category_text.h"

namespace {

int parseAndRun(const std::vector<std::string>& args) {
  using namespace tidemark::cli;
  const auto parsed = parseArguments(args);
  if (parsed.helpRequested) {
    std::cout << (parsed.helpCommand.empty() ? usageText() : commandHelp(parsed.helpCommand));
    return kExitOK;
  }
  if (parsed.versionRequested) {
    std::cout << versionText();
    return kExitOK;
  }
  if (!parsed.arguments) {
    std::cerr << "tidemark-cli: " << parsed.error << "\nTry 'tidemark-cli --help' for more information.\n";
    return kExitUsage;
  }
  return runCommand(*parsed.arguments, std::cout, std::cerr);
}

// Output that never arrived is a failure, as coreutils treat it: the work
// stands, but the caller must not take the missing output for the answer.
int checkedOutput(int status) {
  errno = 0;
  std::cout.flush();
  if (std::cout && std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
  const int error = errno;
  std::cerr << "tidemark-cli: write error" << (error != 0 ? std::string(": ") + std::strerror(error) : "") << '\n';
  return status == tidemark::cli::kExitOK ? tidemark::cli::kExitFailed : status;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // The commands say what the model warns of in their own words.
  QLoggingCategory::setFilterRules(QStringLiteral("tidemark.model.warning=false"));
  tidemark::installTranslations(app);
  int status = tidemark::cli::kExitFailed;
  try {
    status = parseAndRun(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& failure) {
    // Kept to one line, whatever the message holds.
    std::cerr << "tidemark-cli: " << tidemark::quoteForTerminal(failure.what()) << '\n';
  } catch (...) {
    std::cerr << "tidemark-cli: unexpected failure\n";
  }
  return checkedOutput(status);
}
