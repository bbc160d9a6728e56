#include "cli/cli_arguments.h"

#include <gtest/gtest.h>

namespace tidemark::cli {
namespace {

TEST(CliArguments, ReadsEachCommandsOptions) {
  auto scan = parseArguments({"scan", "--home", "/h", "--rules=/r.json", "--full-disk-access", "no", "--json"});
  ASSERT_TRUE(scan.arguments) << scan.error;
  EXPECT_EQ(scan.arguments->home, "/h");
  EXPECT_EQ(scan.arguments->rulesFile, "/r.json");
  EXPECT_EQ(scan.arguments->fullDiskAccess, false);
  EXPECT_TRUE(scan.arguments->json);

  auto clean = parseArguments({"clean", "--category", "logs", "--category", "caches", "--yes"});
  ASSERT_TRUE(clean.arguments) << clean.error;
  EXPECT_EQ(clean.arguments->categories, (std::vector<std::string>{"logs", "caches"}));
  EXPECT_TRUE(clean.arguments->yes);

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

  auto inspect = parseArguments({"inspect", "a", "--", "--b"});
  ASSERT_TRUE(inspect.arguments) << inspect.error;
  EXPECT_EQ(inspect.arguments->paths, (std::vector<std::filesystem::path>{"a", "--b"}));
}

TEST(CliArguments, RefusesWhatACommandDoesNotTake) {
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
      {"list", "--home", "/h"},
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
  };
  for (const auto& args : bad) {
    const auto parsed = parseArguments(args);
    EXPECT_FALSE(parsed.arguments) << (args.empty() ? "(none)" : args[0] + " " + std::to_string(args.size()));
    EXPECT_FALSE(parsed.error.empty());
  }
  EXPECT_TRUE(parseArguments({"--help"}).helpRequested);
  EXPECT_TRUE(parseArguments({"--version"}).versionRequested);
}

}  // namespace
}  // namespace tidemark::cli
