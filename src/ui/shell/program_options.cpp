// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell/program_options.h"

#include <QCommandLineParser>
#include <QFile>

#include "platform/env/main_bundle.h"

namespace tidemark {
namespace {

// Turns the command line into a ProgramOptionsResult, and builds the usage and version texts.
// Parsing and usage text both take their options from describe, so the help lists what the parser
// accepts. The options in this list carry a value and go through applyLaunchOption into the
// LaunchOptions, while plain flags are read directly. Parsing stops at the first problem, so the
// caller gets the options, an error text or one of the two request flags.
const QStringList kLaunchOptions = {QStringLiteral("home"), QStringLiteral("layout"), QStringLiteral("rules"),
                                    QStringLiteral("full-disk-access")};

void describe(QCommandLineParser& parser) {
  parser.setApplicationDescription(QStringLiteral("Frees disk space in your home folder, safely."));
  // Makes -home DIR mean the same as --home DIR; by default Qt would read it as the single letters
  // h, o, m and e.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.addOption({QStringLiteral("home"), QStringLiteral("Use DIR as the home folder."), QStringLiteral("DIR")});
  parser.addOption({QStringLiteral("layout"),
                    QStringLiteral("Treat the home as a macOS or a Linux home (default: the one chosen in the "
                                   "settings, else linux)."),
                    QStringLiteral("macos|linux")});
  parser.addOption({QStringLiteral("rules"), QStringLiteral("Use FILE as the catalogue."), QStringLiteral("FILE")});
  parser.addOption({QStringLiteral("full-disk-access"), QStringLiteral("Take Full Disk Access as granted or not."),
                    QStringLiteral("yes|no")});
  parser.addOption({QStringLiteral("reduce-motion"), QStringLiteral("Show changes without animation.")});
  parser.addOption({QStringLiteral("version"), QStringLiteral("Print the version.")});
  parser.addHelpOption();
}

}  // namespace

// Help is looked at before the version, and both before stray arguments, so "--help extra" yields
// help. An option the parser doesn't know fails earlier, even next to --help.
ProgramOptionsResult parseProgramOptions(const QStringList& arguments) {
  QCommandLineParser parser;
  describe(parser);
  if (!parser.parse(arguments)) return {std::nullopt, parser.errorText(), false};
  if (parser.isSet(QStringLiteral("help"))) return {std::nullopt, {}, true};
  if (parser.isSet(QStringLiteral("version"))) return {std::nullopt, {}, false, true};
  if (!parser.positionalArguments().isEmpty()) {
    return {std::nullopt, QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().first()),
            false};
  }
  ProgramOptions options;
  options.reduceMotion = parser.isSet(QStringLiteral("reduce-motion"));
  for (const QString& name : kLaunchOptions) {
    if (!parser.isSet(name)) continue;
    // A repeated option counts once, with its last value: --home /a --home /b gives /b.
    const std::string value = QFile::encodeName(parser.value(name)).toStdString();
    if (auto error = applyLaunchOption(options.launch, "--" + name.toStdString(), value)) {
      return {std::nullopt, QString::fromStdString(*error), false};
    }
  }
  // The home is checked by the model, which says in the window what is wrong with it.
  LaunchOptions checked = options.launch;
  // Cleared in the copy only; the options returned keep the home as given.
  checked.home.clear();
  if (auto error = checkLaunchOptions(checked)) return {std::nullopt, QString::fromStdString(*error), false};
  return {options, {}, false};
}

ProgramOptionsResult parseProgramOptions(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
  return parseProgramOptions(arguments);
}

QString programUsageText() {
  QCommandLineParser parser;
  describe(parser);
  // Qt names the program as it was started, or not at all before the
  // application object exists.
  QString text = parser.helpText();
  // Replaces everything before the first line feed, so the option list below stays as Qt wrote it.
  return text.replace(0, text.indexOf(u'\n'), QStringLiteral("Usage: tidemark [options]"));
}

QString programVersionText() {
  return QStringLiteral("tidemark %1\n").arg(QString::fromStdString(mainBundle().shortVersion().value_or("unknown")));
}

}  // namespace tidemark
