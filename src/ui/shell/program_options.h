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
  QString error;  // set when options is absent and help was not asked for
  bool helpRequested = false;
};

// Parses the arguments (the program's name first) and checks the catalogue
// they name; the home is left to the model, whose reason the window shows.
ProgramOptionsResult parseProgramOptions(const QStringList& arguments);

QString programUsageText();

}  // namespace tidemark
