// SPDX-License-Identifier: GPL-3.0-or-later
// tidemark: the desktop program.
#include <QApplication>
#include <QIcon>

#include <iostream>

#include "model/category_text.h"
#include "model/signal_route.h"
#include "model/stored_settings.h"
#include "platform/env/main_bundle.h"
#include "ui/kit/reduced_motion.h"
#include "ui/shell/display_connection.h"
#include "ui/shell/program_options.h"
#include "ui/shell/single_instance.h"
#include "ui/shell/tidemark_app.h"

namespace {

// Starts the desktop program in a fixed order: the command line is settled first, then the display
// is connected and the single instance claimed, and only then are the settings and the program
// object built and the event loop entered. A second start therefore ends before it opens the
// stored settings. The exit status is 2 for bad options and 1 when a running instance does not
// answer.
constexpr int kExitUsage = 2;

void describeProgram(QApplication& app) {
  // Closing the window must leave the program running; otherwise Qt would end the event loop with
  // the last window.
  app.setQuitOnLastWindowClosed(false);
  tidemark::installTranslations(app);
  app.setApplicationDisplayName(tidemark::appDisplayName());
  const std::string id = tidemark::ownBundleIdentifier().value_or("Tidemark");
  // Desktop notifications send this name as their desktop-entry hint, so it is set before the
  // program object exists.
  app.setDesktopFileName(QString::fromStdString(id));
  app.setWindowIcon(QIcon(QString::fromStdString((tidemark::resourceDirectory() / "app-icon.svg").string())));
}

}  // namespace

int main(int argc, char** argv) {
  // Help, the version and a bad option need no display.
  const auto parsed = tidemark::parseProgramOptions(argc, argv);
  if (parsed.helpRequested) {
    std::cout << tidemark::programUsageText().toStdString();
    return 0;
  }
  if (parsed.versionRequested) {
    std::cout << tidemark::programVersionText().toStdString();
    return 0;
  }
  if (!parsed.options) {
    std::cerr << "tidemark: " << parsed.error.toStdString() << "\n" << tidemark::programUsageText().toStdString();
    return kExitUsage;
  }
  // Declared ahead of the instance, the settings and the program: locals are destroyed in reverse
  // order, so the QApplication outlives them all.
  const std::unique_ptr<QApplication> window = tidemark::connectToDisplay(argc, argv);
  QApplication& app = *window;

  // A second start hands over to the first and ends.
  tidemark::SingleInstance instance(tidemark::SingleInstance::defaultFolder());
  const auto claim = instance.claim();
  if (claim == tidemark::SingleInstance::Claim::another) {
    if (instance.notifyFirst()) return 0;
    std::cerr << "tidemark: another Tidemark is running but does not answer\n";
    return 1;
  }

  describeProgram(app);
  tidemark::StoredSettings settings;
  const bool reduceMotion = parsed.options->reduceMotion || tidemark::desktopPrefersReducedMotion();
  tidemark::TidemarkApp program(tidemark::modelOptions(parsed.options->launch), settings, reduceMotion);
  // Said in the window too; here for whoever started the program from a shell.
  for (const QString& problem : {program.model().homeProblemText(), program.model().catalogueProblemText()}) {
    if (!problem.isEmpty()) std::cerr << "tidemark: " << problem.toStdString() << "\n";
  }
  // A later start that reports to this instance brings the existing window forward.
  QObject::connect(&instance, &tidemark::SingleInstance::activationRequested, &program,
                   &tidemark::TidemarkApp::openMainWindow);
  tidemark::routeQuitSignals([&program] { program.quit(); });
  program.openMainWindow();
  return app.exec();
}
