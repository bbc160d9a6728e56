// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the real tidemark-cli binary on a small macOS-style home: a fixture
// shared by the command tests.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "clean/history.h"
#include "platform/process/process.h"
#include "support/temp_home.h"

namespace tidemark::test {

namespace fs = std::filesystem;

class CliRun : public ::testing::Test {
 protected:
  void SetUp() override {
    makeFile(home() / "Library/Caches/com.example.a/blob", 8192);
    writeText(home() / "Library/Caches/com.example.b/data.txt", "cached text");
    writeText(home() / "Library/Logs/app/today.log", "log line");
    writeText(home() / "Documents/keep.txt", "mine");
    writeText(
        dir / "rules.json",
        R"([{"id":"caches","symbol":"x","risk":"safe","action":"moveToTrash","strategy":"directoryChildren","paths":["~/Library/Caches"]},
                 {"id":"logs","symbol":"x","risk":"review","action":"moveToTrash","strategy":"directoryChildren","paths":["~/Library/Logs"]}])");
  }

  // The home's options: this home, read as the macOS home it is built as
  // unless the arguments name a layout.
  std::vector<std::string> homeOptions(const std::vector<std::string>& args) const {
    std::vector<std::string> options{"--home", home().string()};
    if (std::find(args.begin(), args.end(), "--layout") == args.end())
      options.insert(options.end(), {"--layout", "macos"});
    return options;
  }

  ProcessOutput run(std::vector<std::string> args, bool withHome = true) {
    if (withHome) {
      const std::vector<std::string> options = homeOptions(args);
      args.insert(args.begin() + 1, options.begin(), options.end());
    }
    const ProcessResult result = runProcess(TIDEMARK_CLI, args, "");
    EXPECT_TRUE(result.launched());
    return result.output;
  }

  nlohmann::json runJson(std::vector<std::string> args) {
    const ProcessOutput out = run(std::move(args));
    EXPECT_EQ(out.exitStatus, 0) << out.standardError;
    return nlohmann::json::parse(out.standardOutput, nullptr, false);
  }

  // A command expected to exit with 1 and to say on standard error how many items it left.
  nlohmann::json runFailingJson(std::vector<std::string> args, const std::string& said) {
    const ProcessOutput out = run(std::move(args));
    EXPECT_EQ(out.exitStatus, 1) << out.standardError;
    EXPECT_NE(out.standardError.find(said), std::string::npos) << out.standardError;
    return nlohmann::json::parse(out.standardOutput, nullptr, false);
  }

  // Standard output as JSON, whatever the exit status.
  nlohmann::json outputJson(std::vector<std::string> args) {
    return nlohmann::json::parse(run(std::move(args)).standardOutput, nullptr, false);
  }

  // Starts the program on this home without waiting; its standard output goes
  // to `output`, and its standard error to `errors` when given.
  pid_t start(const std::vector<std::string>& args, const fs::path& output, const fs::path& errors = {}) {
    std::vector<std::string> all{TIDEMARK_CLI, args.front()};
    const std::vector<std::string> options = homeOptions(args);
    all.insert(all.end(), options.begin(), options.end());
    all.insert(all.end(), args.begin() + 1, args.end());
    std::vector<char*> argv;
    for (auto& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      ::dup2(fd, STDOUT_FILENO);
      if (!errors.empty())
        ::dup2(::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600), STDERR_FILENO);
      ::execv(TIDEMARK_CLI, argv.data());
      ::_exit(127);
    }
    return pid;
  }

  // Runs the program on this home with standard error on a terminal, and
  // standard output there too when `outputToo`; returns what the terminal got.
  // `environment` is set in it first; the terminal is `columns` wide.
  std::string runOnTerminal(const std::vector<std::string>& args, bool outputToo = false,
                            const std::vector<std::pair<std::string, std::string>>& environment = {},
                            unsigned short columns = 80) {
    std::vector<std::string> all{TIDEMARK_CLI, args.front()};
    const std::vector<std::string> options = homeOptions(args);
    all.insert(all.end(), options.begin(), options.end());
    all.insert(all.end(), args.begin() + 1, args.end());
    std::vector<char*> argv;
    for (auto& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    int terminal = -1;
    winsize size{};
    size.ws_row = 24;
    size.ws_col = columns;
    const pid_t pid = ::forkpty(&terminal, nullptr, nullptr, &size);
    if (pid == 0) {
      // A terminal that takes escape sequences, unless the test says otherwise.
      ::unsetenv("NO_COLOR");
      ::setenv("TERM", "xterm", 1);
      for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
      if (!outputToo) ::dup2(::open("/dev/null", O_WRONLY), STDOUT_FILENO);
      ::execv(TIDEMARK_CLI, argv.data());
      ::_exit(127);
    }
    std::string shown;
    char buffer[4096];
    for (ssize_t n; (n = ::read(terminal, buffer, sizeof buffer)) > 0;)
      shown.append(buffer, static_cast<std::size_t>(n));
    ::close(terminal);
    ::waitpid(pid, nullptr, 0);
    return shown;
  }

  // The history the program keeps for this home, after at least one cleanup.
  fs::path historyFile() const {
    for (const auto& folder : fs::directory_iterator(home() / ".local/share")) {
      if (fs::exists(folder.path() / "history.json")) return folder.path() / "history.json";
    }
    return {};
  }

  // The file of the items the cleanup `id` moved, in the history's form.
  fs::path itemsFile(std::int64_t id) const { return itemsFileOf(historyFile(), id); }

  // The entries the cleanup `id` moved, as its items file keeps them.
  std::vector<CleanupLogEntry> storedEntries(std::int64_t id) const {
    const std::optional<std::vector<CleanupReport>> stored = decodeReports(readText(itemsFile(id)));
    return stored && stored->size() == 1 ? stored->front().trashed : std::vector<CleanupLogEntry>{};
  }

  // Changes the stored entries of the cleanup `id`, its items file written
  // again in the form older versions wrote.
  void editStoredEntries(std::int64_t id, const std::function<void(std::vector<CleanupLogEntry>&)>& edit) const {
    std::optional<std::vector<CleanupReport>> stored = decodeReports(readText(itemsFile(id)));
    ASSERT_TRUE(stored && stored->size() == 1);
    edit(stored->front().trashed);
    writeText(itemsFile(id), encodeReports(*stored));
  }

  // Replaces the history with one report holding these trashed entries.
  void writeHistory(const nlohmann::json& trashed) {
    const nlohmann::json report = {{"date", 0},
                                   {"trashed", trashed},
                                   {"deletedBytes", 0},
                                   {"failures", nlohmann::json::array()},
                                   {"trashEmptied", false}};
    writeText(historyFile(), nlohmann::json::array({report}).dump());
  }

  fs::path home() const { return dir / "home"; }
  std::string rules() const { return (dir / "rules.json").string(); }

  TempDir dir;
};

}  // namespace tidemark::test
