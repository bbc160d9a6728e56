// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli_arguments.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace tidemark::cli {
namespace {

// Feeds word lists to parseArguments and checks the ParseResult that comes back: arguments, error,
// helpRequested and versionRequested. The early cases pin which field each option lands in, the
// middle ones what is refused and with which message, and the last one sends random lists through
// the parser and judges consent with a small reader of its own. The lists hold no program name.
// The tests share no state, so their order does not matter.
TEST(CliArguments, ReadsEachCommandsOptions) {
  // Covers both ways to give a value: as the next word (--home /h) and after an equals sign
  // (--rules=/r.json). The ASSERT has to come before the fields are read, since dereferencing an
  // empty optional is undefined.
  auto scan = parseArguments({"scan", "--home", "/h", "--rules=/r.json", "--full-disk-access", "no", "--json"});
  ASSERT_TRUE(scan.arguments) << scan.error;
  EXPECT_EQ(scan.arguments->home, "/h");
  EXPECT_EQ(scan.arguments->rulesFile, "/r.json");
  EXPECT_EQ(scan.arguments->fullDiskAccess, false);
  EXPECT_TRUE(scan.arguments->json);

  // A repeated option adds to a list and keeps the order given, so the second --category does not
  // replace the first.
  auto clean = parseArguments({"clean", "--category", "logs", "--category", "caches", "--yes"});
  ASSERT_TRUE(clean.arguments) << clean.error;
  EXPECT_EQ(clean.arguments->categories, (std::vector<std::string>{"logs", "caches"}));
  EXPECT_TRUE(clean.arguments->yes);

  // The --recommended is needed here: clean without any selection is refused in the next test.
  auto shortForms = parseArguments({"clean", "-y", "--recommended", "-j"});
  ASSERT_TRUE(shortForms.arguments) << shortForms.error;
  EXPECT_TRUE(shortForms.arguments->yes);
  EXPECT_TRUE(shortForms.arguments->json);

  auto follow = parseArguments({"restore", "--cleanup=12", "/h/.Trash/a"});
  ASSERT_TRUE(follow.arguments) << follow.error;
  EXPECT_EQ(follow.arguments->cleanup, 12u);
  EXPECT_EQ(follow.arguments->paths, (std::vector<std::filesystem::path>{"/h/.Trash/a"}));

  auto narrowed = parseArguments({"clean", "--recommended", "--exclude", "/h/x", "--exclude=/h/y"});
  ASSERT_TRUE(narrowed.arguments) << narrowed.error;
  EXPECT_EQ(narrowed.arguments->excludes, (std::vector<std::filesystem::path>{"/h/x", "/h/y"}));
  EXPECT_TRUE(parseArguments({"scan", "-v"}).arguments->items);

  auto remove = parseArguments({"remove", "--include", "/h/x", "--exclude=/h/y", "--quit-apps", "-yj", "/h/A.app"});
  ASSERT_TRUE(remove.arguments) << remove.error;
  EXPECT_EQ(remove.arguments->includes, (std::vector<std::filesystem::path>{"/h/x"}));
  EXPECT_EQ(remove.arguments->excludes, (std::vector<std::filesystem::path>{"/h/y"}));
  EXPECT_TRUE(remove.arguments->quitApps && remove.arguments->yes && remove.arguments->json);

  // A bare -- ends the options, so --b is kept as a path instead of being refused as an unknown
  // option.
  auto inspect = parseArguments({"inspect", "a", "--", "--b"});
  ASSERT_TRUE(inspect.arguments) << inspect.error;
  EXPECT_EQ(inspect.arguments->paths, (std::vector<std::filesystem::path>{"a", "--b"}));
}

TEST(CliArguments, RefusesWhatACommandDoesNotTake) {
  // Each row breaks one rule: a missing or empty value, a flag of another command, clean with no
  // selection or with two, trash --yes without --remove, a missing path. Cleanup ids must be
  // positive and fit the number type: 0, -1 and a 23-digit number, beyond 64 bits, are all
  // refused.
  const std::vector<std::vector<std::string>> bad = {
      {},
      {"frobnicate"},
      {"scan", "--yes"},
      {"scan", "--home"},
      {"scan", "--full-disk-access", "maybe"},
      {"scan", "stray"},
      {"inspect"},
      {"clean"},
      {"clean", "--recommended", "--category", "logs"},
      {"trash", "--rules", "x"},
      {"list", "--yes"},
      {"trash", "--yes"},
      {"restore", "--remove"},
      {"scan", "--home="},
      {"scan", "-y"},
      {"scan", "-x"},
      {"restore", "--cleanup", "0"},
      {"restore", "--cleanup", "-1"},
      {"trash", "--cleanup", "99999999999999999999999"},
      {"scan", "--exclude", "/h/x"},
      {"clean", "--recommended", "--exclude="},
      {"list", "-v"},
      {"remove"},
      {"remove", "--quit-apps=yes", "/h/A.app"},
      {"remove", "--include", "/h/x"},
      {"remove", "--rules", "r.json", "/h/A.app"},
      {"clean", "--recommended", "--include", "/h/x"},
      {"inspect", "--quit-apps", "/h/A.app"},
  };
  for (const auto& args : bad) {
    const auto parsed = parseArguments(args);
    // The empty row has no args[0] to print, so it gets a label of its own.
    EXPECT_FALSE(parsed.arguments) << (args.empty() ? "(none)" : args[0] + " " + std::to_string(args.size()));
    EXPECT_FALSE(parsed.error.empty());
  }
  // Neither request needs a command beside it.
  EXPECT_TRUE(parseArguments({"--help"}).helpRequested);
  EXPECT_TRUE(parseArguments({"--version"}).versionRequested);
}

// Consent must never be read loosely: an on/off flag given a value is an
// error, whatever the value says.
TEST(CliArguments, AFlagGivenAValueIsRefused) {
  // The equals sign alone decides: --yes= with nothing after it is refused just like --yes=no.
  // Otherwise clean --yes=no could go ahead as if confirmed.
  const std::vector<std::vector<std::string>> bad = {
      {"clean", "--category", "logs", "--yes=no"},
      {"clean", "--category", "logs", "--yes="},
      {"clean", "--recommended=false"},
      {"scan", "--json=false"},
      {"scan", "--items=no"},
      {"trash", "--remove=no", "--yes"},
      {"scan", "--help=me"},
      {"scan", "--version=1"},
  };
  for (const auto& args : bad) {
    const auto parsed = parseArguments(args);
    EXPECT_FALSE(parsed.arguments) << args.back();
    EXPECT_FALSE(parsed.helpRequested || parsed.versionRequested) << args.back();
    // The text of the error matters, not just the refusal. If --remove=no were dropped silently,
    // trash --yes would still be refused for lack of --remove, and only the message tells the two
    // apart.
    EXPECT_NE(parsed.error.find("takes no value"), std::string::npos) << parsed.error;
  }
}

TEST(CliArguments, FollowsTheHabitsOfGnuPrograms) {
  auto combined = parseArguments({"scan", "-vj"});
  ASSERT_TRUE(combined.arguments) << combined.error;
  EXPECT_TRUE(combined.arguments->items);
  EXPECT_TRUE(combined.arguments->json);
  auto cleanShort = parseArguments({"clean", "--recommended", "-yj"});
  ASSERT_TRUE(cleanShort.arguments) << cleanShort.error;
  EXPECT_TRUE(cleanShort.arguments->yes && cleanShort.arguments->json);

  // Options before the command.
  auto before = parseArguments({"--home", "/h", "-j", "scan", "--rules=/r.json"});
  ASSERT_TRUE(before.arguments) << before.error;
  // The command is the fourth word here. The /h before it is used up as the value of --home, so it
  // is not mistaken for the command.
  EXPECT_EQ(before.arguments->command, "scan");
  EXPECT_EQ(before.arguments->home, "/h");
  EXPECT_EQ(before.arguments->rulesFile, "/r.json");
  EXPECT_TRUE(before.arguments->json);
  // Putting an option first does not loosen the check: scan takes no --yes on either side of the
  // command.
  EXPECT_FALSE(parseArguments({"--yes", "scan"}).arguments);

  EXPECT_TRUE(parseArguments({"scan", "--help"}).helpRequested);
  // clean alone would be refused for lack of a selection, so help has to be answered before that
  // check.
  EXPECT_TRUE(parseArguments({"clean", "-h"}).helpRequested);
  EXPECT_TRUE(parseArguments({"restore", "--version"}).versionRequested);
  // The h is found inside a bundle of short flags too, after j.
  EXPECT_TRUE(parseArguments({"--home", "/h", "trash", "-jh"}).helpRequested);

  // A single-dash word is an option, and an unknown one is refused, never
  // taken for a path.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"restore", "-n"}, {"scan", "-vx"}, {"-q", "scan"}}) {
    const auto parsed = parseArguments(args);
    EXPECT_FALSE(parsed.arguments) << args[1];
    // The searched text stops right after the dash, so it fits whichever letter the message goes
    // on to name.
    EXPECT_NE(parsed.error.find("unknown option \"-"), std::string::npos) << parsed.error;
  }
  // After the bare --, the same -n that was refused above is an ordinary path, and so is a lone
  // dash.
  auto dashed = parseArguments({"restore", "--", "-n", "-"});
  ASSERT_TRUE(dashed.arguments) << dashed.error;
  EXPECT_EQ(dashed.arguments->paths, (std::vector<std::filesystem::path>{"-n", "-"}));
}

// Random command lines from the words the parser knows and some it does
// not: it never throws, answers either arguments or an error, and takes
// --yes only from --yes or -y written as such.
TEST(CliArguments, RandomCommandLinesAreAnsweredAndNeverReadAsConsent) {
  // Mixes commands, correct options, near misses such as --yes=yes and ---yes, loose words that
  // can land as values or paths, and bytes that are not plain text.
  const std::vector<std::string> words = {"list",
                                          "scan",
                                          "inspect",
                                          "clean",
                                          "trash",
                                          "restore",
                                          "help",
                                          "--",
                                          "-",
                                          "",
                                          "-y",
                                          "-j",
                                          "-v",
                                          "-yj",
                                          "-vjy",
                                          "-x",
                                          "-yx",
                                          "--yes",
                                          "--yes=",
                                          "--yes=no",
                                          "--yes=yes",
                                          "--json",
                                          "--json=1",
                                          "--items",
                                          "--remove",
                                          "--recommended",
                                          "--category",
                                          "--category=logs",
                                          "--exclude",
                                          "--cleanup",
                                          "--cleanup=2",
                                          "--cleanup=x",
                                          "--home",
                                          "--home=/h",
                                          "--rules",
                                          "--full-disk-access",
                                          "--full-disk-access=no",
                                          "--help",
                                          "--version",
                                          "logs",
                                          "/h/x",
                                          "yes",
                                          "2",
                                          "=",
                                          "--=",
                                          "---yes",
                                          "-\xff",
                                          "--\n"};
  // The seed is fixed and the output of mt19937 is set by the C++ standard, so a failing round
  // comes back on every run.
  std::mt19937 random(20261216);
  for (int round = 0; round < 20000; ++round) {
    // Zero to six words, so the empty command line is drawn as well.
    std::vector<std::string> args(random() % 7);
    for (auto& arg : args) arg = words[random() % words.size()];
    // Often a command that takes --yes, for the flags to have something to act on.
    if (random() % 2 == 0) args.insert(args.begin(), random() % 2 == 0 ? "clean" : "trash");
    ParseResult parsed;
    ASSERT_NO_THROW(parsed = parseArguments(args));
    const bool answered = parsed.helpRequested || parsed.versionRequested;
    // Exactly one side may hold. Arguments together with an error give true and true and fail; no
    // arguments, no error and no help or version request give false and false and fail too.
    EXPECT_NE(parsed.arguments.has_value(), answered || !parsed.error.empty());
    if (!parsed.arguments || !parsed.arguments->yes) continue;
    // Options that use up the following word. The joined form, such as --home=/h, equals none of
    // these and counts as one word.
    const std::set<std::string> takingValues = {"--category", "--exclude", "--cleanup",
                                                "--home",     "--rules",   "--full-disk-access"};
    bool said = false;
    // Words after -- are paths, so a -y there is no consent. A -- that is itself the value of an
    // option is skipped below and does not end the loop.
    for (std::size_t i = 0; i < args.size() && args[i] != "--"; ++i) {
      const std::string& arg = args[i];
      // In clean --category --yes the last word names a category and must not count as consent.
      if (takingValues.contains(arg)) {
        ++i;  // its value, whatever it looks like
        continue;
      }
      // The size test comes first because a word may be empty, and it also rules out a lone dash.
      // The second-character test keeps --yes=no and ---yes from matching through their letter y.
      const bool shortFlags = arg.size() > 1 && arg[0] == '-' && arg[1] != '-';
      said = said || arg == "--yes" || (shortFlags && arg.find('y') != std::string::npos);
    }
    EXPECT_TRUE(said) << ::testing::PrintToString(args);
  }
}

}  // namespace
}  // namespace tidemark::cli
