// SPDX-License-Identifier: GPL-3.0-or-later
// The README's examples, run as written: every ```console block holds
// "$ tidemark-cli ..." lines, each followed by what it prints (standard
// output, then standard error). The commands run in order, through bash, on
// one home that readme_home.sh builds and the README calls /tmp/h; a "..."
// line stands for any number of lines, and the time of a cleanup
// ("2026-12-16 23:58:16") is not compared, being the moment the test ran.
// With TIDEMARK_README_ACTUAL=FILE set, what the commands printed is written
// there, for updating the README.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/process/process.h"
#include "support/temp_home.h"

namespace tidemark::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kShownHome = "/tmp/h";

struct Example {
  int line = 0;  // of the command, in the README
  std::string command;
  std::vector<std::string> expected;
};

std::vector<Example> readExamples(const fs::path& readme) {
  std::ifstream in(readme);
  std::vector<Example> examples;
  bool inBlock = false;
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    if (!inBlock) {
      inBlock = text == "```console";
    } else if (text.starts_with("```")) {
      inBlock = false;
    } else if (text.starts_with("$ ")) {
      examples.push_back({number, text.substr(2), {}});
    } else if (!examples.empty()) {
      examples.back().expected.push_back(text);
    }
  }
  return examples;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

std::string withoutTimes(const std::string& line) {
  static const std::regex time("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}");
  return std::regex_replace(line, time, "<time>");
}

// Whether `actual` from line `a` on is what `expected` from line `e` on
// shows, a "..." line standing for any run of lines.
bool matches(const std::vector<std::string>& expected, std::size_t e, const std::vector<std::string>& actual,
             std::size_t a) {
  if (e == expected.size()) return a == actual.size();
  if (expected[e] == "...") {
    for (std::size_t skip = a; skip <= actual.size(); ++skip) {
      if (matches(expected, e + 1, actual, skip)) return true;
    }
    return false;
  }
  return a < actual.size() && withoutTimes(expected[e]) == withoutTimes(actual[a]) &&
         matches(expected, e + 1, actual, a + 1);
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

TEST(Readme, EveryExampleShowsWhatTheProgramPrints) {
  TempDir dir;
  const fs::path home = dir / "h";
  fs::create_directories(dir / "user");
  const ProcessResult built = runProcess("/bin/bash", {TIDEMARK_README_HOME, home.string()}, "");
  ASSERT_EQ(built.output.exitStatus, 0) << built.output.standardError;

  const std::vector<Example> examples = readExamples(TIDEMARK_README);
  ASSERT_GE(examples.size(), 10u) << "the README's ```console blocks were not found";
  const char* actualFile = std::getenv("TIDEMARK_README_ACTUAL");
  std::ofstream actualOut;
  if (actualFile != nullptr) actualOut.open(actualFile);
  for (const Example& example : examples) {
    ASSERT_TRUE(example.command.starts_with("tidemark-cli ")) << "README line " << example.line;
    // The user's own home, settings and data folders are never the real ones.
    const ProcessResult run = runProcess(
        "/usr/bin/env",
        {"-u", "LC_ALL", "-u", "XDG_CONFIG_HOME", "-u", "XDG_DATA_HOME", "HOME=" + (dir / "user").string(), "TZ=UTC",
         "LANG=en_US.UTF-8", "/bin/bash", "-c",
         "tidemark-cli() { \"$0\" \"$@\"; }; " + replaced(example.command, kShownHome, home.string()), TIDEMARK_CLI},
        "");
    const std::string printed =
        replaced(run.output.standardOutput + run.output.standardError, home.string(), kShownHome);
    if (actualOut.is_open()) actualOut << "$ " << example.command << "\n" << printed;
    EXPECT_TRUE(matches(example.expected, 0, lines(printed), 0))
        << "README line " << example.line << ": $ " << example.command << "\n--- shown:\n"
        << joined(example.expected) << "--- printed:\n"
        << printed;
  }
}

}  // namespace
}  // namespace tidemark::test
