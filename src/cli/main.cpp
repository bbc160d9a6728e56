// SPDX-License-Identifier: GPL-3.0-or-later
// tidemark-cli: the headless front end over the same model and core.
#include <QCoreApplication>
#include <QLoggingCategory>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>

#include "cli/cli_arguments.h"
#include "cli/cli_commands.h"
#include "cli/help_text.h"
#include "cli/terminal.h"
#include "cli/wrapped_output.h"
#include "format/quoted_text.h"
#include "model/category_text.h"

namespace {

// Text for a person at a narrow terminal is broken at spaces; JSON and
// pipes get it as it is.
std::unique_ptr<tidemark::cli::WrappedOutput> wrappedOnTerminal(const tidemark::cli::ParseResult& parsed) {
  const tidemark::cli::Terminal terminal = tidemark::cli::terminalOf(STDOUT_FILENO);
  if (!terminal.isTerminal || (parsed.arguments && parsed.arguments->json)) return nullptr;
  auto wrapped = std::make_unique<tidemark::cli::WrappedOutput>(*std::cout.rdbuf(), terminal.columns);
  std::cout.rdbuf(wrapped.get());
  return wrapped;
}

int parseAndRun(const std::vector<std::string>& args, std::unique_ptr<tidemark::cli::WrappedOutput>& wrapped) {
  using namespace tidemark::cli;
  const auto parsed = parseArguments(args);
  wrapped = wrappedOnTerminal(parsed);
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
  std::streambuf* const standardOutput = std::cout.rdbuf();
  std::unique_ptr<tidemark::cli::WrappedOutput> wrapped;
  try {
    status = parseAndRun(std::vector<std::string>(argv + 1, argv + argc), wrapped);
  } catch (const std::exception& failure) {
    // Kept to one line, whatever the message holds.
    std::cerr << "tidemark-cli: " << tidemark::quoteForTerminal(failure.what()) << '\n';
  } catch (...) {
    std::cerr << "tidemark-cli: unexpected failure\n";
  }
  status = checkedOutput(status);
  std::cout.rdbuf(standardOutput);
  return status;
}
