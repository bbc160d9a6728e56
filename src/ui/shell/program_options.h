// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "model/launch_options.h"

namespace tidemark {

// The desktop program's command line: the options it shares with
// tidemark-cli plus --reduce-motion.
struct ProgramOptions {
  LaunchOptions launch;
  bool reduceMotion = false;
};

struct ProgramOptionsResult {
  std::optional<ProgramOptions> options;
  QString error;  // set when options is absent and neither help nor the version was asked for
  bool helpRequested = false;
  bool versionRequested = false;
};

// Parses the arguments (the program's name first) and checks the catalogue
// they name; the home is left to the model, whose reason the window shows.
// Needs no application object, so help and the version need no display.
ProgramOptionsResult parseProgramOptions(const QStringList& arguments);
// The same for main's arguments.
ProgramOptionsResult parseProgramOptions(int argc, char** argv);

QString programUsageText();
// "tidemark 0.1.0", with a line feed.
QString programVersionText();

}  // namespace tidemark
