// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program's command line.
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/env/main_bundle.h"
#include "platform/process/process.h"
#include "ui/shell/program_options.h"

namespace tidemark {
namespace {

// Checks the command line at two levels. Most tests pass a list of arguments to
// parseProgramOptions() and look at the options or the error it returns; this helper puts the
// program name in front, as the parser expects. One test starts the built program itself, because
// what it prints without a display, and its exit status, show only from outside.
QStringList args(std::initializer_list<const char*> list) {
  QStringList out{QStringLiteral("tidemark")};
  for (const char* a : list) out << QString::fromUtf8(a);
  return out;
}

TEST(ProgramOptions, ReadsTheSharedOptionsAndReducedMotion) {
  QTemporaryDir dir;
  const std::string home = dir.path().toStdString();
  // Mixes both ways of giving a value, "--home=" joined and "--full-disk-access no" apart.
  const auto parsed = parseProgramOptions({QStringLiteral("tidemark"), QStringLiteral("--home=") + dir.path(),
                                           QStringLiteral("--full-disk-access"), QStringLiteral("no"),
                                           QStringLiteral("--reduce-motion")});
  ASSERT_TRUE(parsed.options) << parsed.error.toStdString();
  EXPECT_EQ(parsed.options->launch.home, home);
  EXPECT_EQ(parsed.options->launch.fullDiskAccess, false);
  EXPECT_TRUE(parsed.options->reduceMotion);

  const auto plain = parseProgramOptions(args({}));
  ASSERT_TRUE(plain.options);
  // Unset differs from "no": left out, the option has no value, while "no" above gives a value
  // that is false.
  EXPECT_FALSE(plain.options->launch.fullDiskAccess.has_value());
  EXPECT_FALSE(plain.options->reduceMotion);
  EXPECT_TRUE(parseProgramOptions(args({"--help"})).helpRequested);
  EXPECT_TRUE(parseProgramOptions(args({"--version"})).versionRequested);
}

// Help and the version are printed anywhere; without a display the program
// says so in one line and points to the command line, instead of Qt's abort.
TEST(ProgramStart, HelpAndVersionNeedNoDisplayAndWithoutOneItSaysWhy) {
  const auto start = [](std::vector<std::string> display, const char* option) {
    // The variables are removed first, so a display on the machine running the tests cannot leak
    // in. The order is fixed by env: its options, then assignments such as DISPLAY=:7391, then the
    // program and its option.
    std::vector<std::string> arguments{"-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM", "-u", "DISPLAY"};
    arguments.insert(arguments.end(), display.begin(), display.end());
    arguments.push_back(TIDEMARK_PROGRAM);
    if (*option != '\0') arguments.push_back(option);
    return runProcess("/usr/bin/env", arguments, "").output;
  };
  // Two rounds: no display at all, then one that is named but expected not to answer. Help and
  // version must work in both.
  for (const std::vector<std::string>& display : {std::vector<std::string>{}, {"DISPLAY=:7391"}}) {
    const ProcessOutput help = start(display, "--help");
    EXPECT_EQ(help.exitStatus, 0) << help.standardError;
    EXPECT_TRUE(help.standardOutput.starts_with("Usage: tidemark [options]\n")) << help.standardOutput;
    EXPECT_NE(help.standardOutput.find("--version"), std::string::npos);
    const ProcessOutput version = start(display, "--version");
    EXPECT_EQ(version.exitStatus, 0) << version.standardError;
    EXPECT_EQ(version.standardOutput, "tidemark " + mainBundle().shortVersion().value_or("?") + "\n");

    // An empty option adds no argument, so this is a plain start that tries to open a window.
    const ProcessOutput window = start(display, "");
    EXPECT_EQ(window.exitStatus, 1) << window.standardError;
    EXPECT_TRUE(window.standardOutput.empty());
    EXPECT_TRUE(window.standardError.starts_with("tidemark: cannot open a window: ")) << window.standardError;
    // Exactly one line break: the message is a single line with nothing from Qt around it.
    EXPECT_EQ(std::count(window.standardError.begin(), window.standardError.end(), '\n'), 1) << window.standardError;
    EXPECT_NE(window.standardError.find("tidemark-cli"), std::string::npos);
    // The reason differs by round: either that no display is set, or the name of the one that
    // failed.
    EXPECT_NE(window.standardError.find(display.empty() ? "no display is set" : "\":7391\""), std::string::npos)
        << window.standardError;
  }
}

TEST(ProgramOptions, RefusesWhatItCannotUse) {
  // One case for each way to fail: a value that is not accepted, a rules file that does not exist,
  // an unknown option, a stray word and an option without its value.
  for (const auto& bad : {args({"--full-disk-access", "maybe"}), args({"--rules", "/no/such/rules.json"}),
                          args({"--frobnicate"}), args({"stray"}), args({"--home"})}) {
    const auto parsed = parseProgramOptions(bad);
    EXPECT_FALSE(parsed.options) << bad.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(parsed.error.isEmpty());
  }
}

TEST(ProgramOptions, TheLayoutIsMacosOrLinux) {
  EXPECT_EQ(parseProgramOptions(args({"--layout", "linux"})).options->launch.layout, LayoutKind::linuxHome);
  EXPECT_EQ(parseProgramOptions(args({"--layout=macos"})).options->launch.layout, LayoutKind::macosHome);
  EXPECT_FALSE(parseProgramOptions(args({})).options->launch.layout.has_value());
  // A wrong, an empty and a missing value are all refused, and the error must name the option so
  // the user knows which one to correct.
  for (const auto& bad : {args({"--layout", "windows"}), args({"--layout", ""}), args({"--layout"})}) {
    const auto parsed = parseProgramOptions(bad);
    EXPECT_FALSE(parsed.options) << bad.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(parsed.error.contains(QStringLiteral("layout"))) << parsed.error.toStdString();
  }
}

// A home that cannot be used is the model's to judge: the window says why.
TEST(ProgramOptions, LeavesAnUnusableHomeToTheWindow) {
  // Unlike a missing rules file, a missing home passes the parser and is handed on unchanged.
  const auto parsed = parseProgramOptions(args({"--home", "/no/such/folder"}));
  ASSERT_TRUE(parsed.options);
  EXPECT_EQ(parsed.options->launch.home, "/no/such/folder");
}

}  // namespace
}  // namespace tidemark
