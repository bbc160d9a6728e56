// The desktop program's command line.
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "ui/shell/program_options.h"

namespace tidemark {
namespace {

// Builds argument lists with the program name in front, as main receives them, and checks what the
// parser returns. A usable line yields options, a refused one yields no options and an error text
// to show, and help is reported by a flag of its own. Values that were not given stay unset, so
// they can be told from a given "no".
QStringList args(std::initializer_list<const char*> list) {
  QStringList out{QStringLiteral("tidemark")};
  for (const char* a : list) out << QString::fromUtf8(a);
  return out;
}

TEST(ProgramOptions, ReadsTheSharedOptionsAndReducedMotion) {
  QTemporaryDir dir;
  const std::string home = dir.path().toStdString();
  const auto parsed = parseProgramOptions(
      {QStringLiteral("tidemark"), QStringLiteral("--home=") + dir.path(), QStringLiteral("--full-disk-access"),
       QStringLiteral("no"), QStringLiteral("--reduce-motion")});
  ASSERT_TRUE(parsed.options) << parsed.error.toStdString();
  EXPECT_EQ(parsed.options->launch.home, home);
  // Comparing the optional with false holds only when a value was given; an unset one would fail
  // here.
  EXPECT_EQ(parsed.options->launch.fullDiskAccess, false);
  EXPECT_TRUE(parsed.options->reduceMotion);

  const auto plain = parseProgramOptions(args({}));
  ASSERT_TRUE(plain.options);
  EXPECT_FALSE(plain.options->launch.fullDiskAccess.has_value());
  EXPECT_FALSE(plain.options->reduceMotion);
  EXPECT_TRUE(parseProgramOptions(args({"--help"})).helpRequested);
}

TEST(ProgramOptions, RefusesWhatItCannotUse) {
  // One line for each kind of refusal: a bad value, a rules file that is not there, an unknown
  // option, a stray word and an option without its value.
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
  for (const auto& bad : {args({"--layout", "windows"}), args({"--layout", ""}), args({"--layout"})}) {
    const auto parsed = parseProgramOptions(bad);
    EXPECT_FALSE(parsed.options) << bad.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(parsed.error.contains(QStringLiteral("layout"))) << parsed.error.toStdString();
  }
}

// A home that cannot be used is the model's to judge: the window says why.
TEST(ProgramOptions, LeavesAnUnusableHomeToTheWindow) {
  // Unlike the rules path above, a missing home still parses and is passed on unchanged.
  const auto parsed = parseProgramOptions(args({"--home", "/no/such/folder"}));
  ASSERT_TRUE(parsed.options);
  EXPECT_EQ(parsed.options->launch.home, "/no/such/folder");
}

}  // namespace
}  // namespace tidemark
