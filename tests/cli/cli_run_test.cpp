// Runs the real tidemark-cli binary on small homes.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include "clean/history.h"
#include "platform/process.h"
#include "support/frozen_folder.h"
#include "support/temp_home.h"

namespace tidemark::test {
namespace {

namespace fs = std::filesystem;

class CliRun : public ::testing::Test {
 protected:
  void SetUp() override {
    makeFile(home() / "Library/Caches/com.example.a/blob", 8192);
    writeText(home() / "Library/Caches/com.example.b/data.txt", "cached text");
    writeText(home() / "Library/Logs/app/today.log", "log line");
    writeText(home() / "Documents/keep.txt", "mine");
    writeText(dir / "rules.json",
              R"([{"id":"caches","symbol":"x","risk":"safe","action":"moveToTrash","strategy":"directoryChildren","paths":["~/Library/Caches"]},
                 {"id":"logs","symbol":"x","risk":"review","action":"moveToTrash","strategy":"directoryChildren","paths":["~/Library/Logs"]}])");
  }

  ProcessOutput run(std::vector<std::string> args, bool withHome = true) {
    if (withHome) {
      args.insert(args.begin() + 1, {"--home", home().string()});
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

  fs::path home() const { return dir / "home"; }
  std::string rules() const { return (dir / "rules.json").string(); }

  TempDir dir;
};

TEST_F(CliRun, ScanReportsCategoriesItemsAndSelection) {
  const auto json = runJson({"scan", "--rules", rules(), "--full-disk-access", "no", "--json"});
  ASSERT_TRUE(json.is_object());
  EXPECT_EQ(json["home"], home().string());
  EXPECT_EQ(json["fullDiskAccess"], false);
  ASSERT_EQ(json["categories"].size(), 2u);
  const auto& caches = json["categories"][0];
  EXPECT_EQ(caches["id"], "caches");
  EXPECT_EQ(caches["risk"], "safe");
  EXPECT_EQ(caches["action"], "moveToTrash");
  ASSERT_EQ(caches["items"].size(), 2u);
  const auto& first = caches["items"][0];
  EXPECT_EQ(first["path"], (home() / "Library/Caches/com.example.a").string());
  EXPECT_EQ(first["name"], "com.example.a");
  EXPECT_EQ(first["scope"], (nlohmann::json{{"kind", "standard"}}));
  EXPECT_TRUE(first["selected"]);
  EXPECT_TRUE(first["detail"].is_string());
  EXPECT_FALSE(json["categories"][1]["items"][0]["selected"]);
  EXPECT_GT(json["totalBytes"].get<std::int64_t>(), json["selectedBytes"].get<std::int64_t>());
}

TEST_F(CliRun, CleanTouchesNothingWithoutYesAndRestorePutsEverythingBack) {
  const ProcessOutput plan = run({"clean", "--rules", rules(), "--category", "logs", "--category", "caches"});
  EXPECT_EQ(plan.exitStatus, 0) << plan.standardError;
  EXPECT_TRUE(fs::exists(home() / "Library/Logs/app/today.log"));
  EXPECT_FALSE(fs::exists(home() / ".Trash"));

  const auto report = runJson({"clean", "--rules", rules(), "--category", "logs", "--category", "caches", "--yes", "--json"});
  EXPECT_EQ(report["trashed"].size(), 3u);
  EXPECT_TRUE(report["failures"].empty());
  EXPECT_FALSE(fs::exists(home() / "Library/Logs/app"));

  const auto trash = runJson({"trash", "--json"});
  EXPECT_EQ(trash.size(), 3u);

  const auto restored = runJson({"restore", "--json"});
  EXPECT_EQ(restored["restoredCount"], 3);
  EXPECT_EQ(readText(home() / "Library/Logs/app/today.log"), "log line");
  EXPECT_EQ(readText(home() / "Library/Caches/com.example.b/data.txt"), "cached text");
  EXPECT_EQ(allocatedBytes(home() / "Library/Caches/com.example.a/blob"), 8192);
  EXPECT_TRUE(runJson({"trash", "--json"}).empty());
}

TEST_F(CliRun, TrashRemoveDeletesOnlyWhatCleanupsPutThere) {
  writeText(home() / ".Trash/someone-elses.txt", "not ours");
  runJson({"clean", "--rules", rules(), "--recommended", "--yes", "--json"});
  const auto removed = runJson({"trash", "--remove", "--json"});
  EXPECT_EQ(removed["removed"].size(), 2u);
  EXPECT_TRUE(removed["failures"].empty());
  EXPECT_TRUE(runJson({"trash", "--json"}).empty());
  EXPECT_EQ(readText(home() / ".Trash/someone-elses.txt"), "not ours");
  EXPECT_EQ(std::distance(fs::directory_iterator(home() / ".Trash"), fs::directory_iterator()), 1);
}

TEST_F(CliRun, EveryItemLeftBehindIsCountedAndExitsWithOne) {
  {
    const FrozenFolder frozen(home() / "Library/Logs");
    if (!frozen.frozen()) GTEST_SKIP() << "cannot make a folder undeletable here";
    const auto report = runFailingJson({"clean", "--rules", rules(), "--category", "logs", "--category", "caches",
                                        "--yes", "--json"},
                                       "could not move or delete 1 item");
    EXPECT_EQ(report["trashed"].size(), 2u);
    ASSERT_EQ(report["failures"].size(), 1u);
    EXPECT_EQ(report["failures"][0]["path"], (home() / "Library/Logs/app").string());
  }
  writeText(home() / "Library/Caches/com.example.b/new.txt", "took its place");
  const auto restored = runFailingJson({"restore", "--json"}, "could not put back 1 item");
  EXPECT_EQ(restored["restoredCount"], 1);
  ASSERT_EQ(restored["failures"].size(), 1u);
  EXPECT_EQ(restored["failures"][0]["path"], (home() / "Library/Caches/com.example.b").string());
  EXPECT_EQ(readText(home() / "Library/Caches/com.example.b/new.txt"), "took its place");
}

TEST_F(CliRun, TrashRemoveReportsWhatWasReallyDeleted) {
  runJson({"clean", "--rules", rules(), "--recommended", "--yes", "--json"});
  writeText(home() / ".Trash/com.example.a/sub/kept.txt", "stays");
  const FrozenFolder frozen(home() / ".Trash/com.example.a/sub");
  if (!frozen.frozen()) GTEST_SKIP() << "cannot make a folder undeletable here";

  const auto removal = runFailingJson({"trash", "--remove", "--json"}, "could not delete 1 item");
  ASSERT_EQ(removal["removed"].size(), 1u);
  EXPECT_EQ(removal["removed"][0]["originalPath"], (home() / "Library/Caches/com.example.b").string());
  ASSERT_EQ(removal["failures"].size(), 1u);
  EXPECT_EQ(removal["failures"][0]["path"], (home() / ".Trash/com.example.a").string());
  EXPECT_EQ(removal["failures"][0]["kind"], "notPermitted");
  EXPECT_EQ(removal["freedBytes"], removal["removed"][0]["size"]);
  EXPECT_EQ(readText(home() / ".Trash/com.example.a/sub/kept.txt"), "stays");

  const ProcessOutput text = run({"trash", "--remove"});
  EXPECT_EQ(text.exitStatus, 1);
  EXPECT_NE(text.standardOutput.find("Deleted 0 items for good"), std::string::npos) << text.standardOutput;
  EXPECT_NE(text.standardOutput.find("Could not delete: " + (home() / ".Trash/com.example.a").string()),
            std::string::npos)
      << text.standardOutput;
}

TEST_F(CliRun, CleanupThatCannotBeRecordedWarnsAndExitsOne) {
  writeText(home() / ".local/share", "a file where the history's folder belongs");
  const auto report = runFailingJson({"clean", "--rules", rules(), "--category", "logs", "--yes", "--json"},
                                     "could not be recorded in the history");
  EXPECT_EQ(report["trashed"].size(), 1u);
  EXPECT_TRUE(runJson({"trash", "--json"}).empty());  // the follow-ups do not know it

  // A FIFO in the history's place: the cleanup ends at once and leaves it there.
  fs::remove(home() / ".local/share");
  const fs::path history = historyURL(home());
  fs::create_directories(history.parent_path());
  ASSERT_EQ(::mkfifo(history.c_str(), 0600), 0);
  const ProcessResult result = runProcess("/usr/bin/timeout", {"20", TIDEMARK_CLI, "clean", "--home", home().string(),
                                                                "--rules", rules(), "--category", "caches", "--yes"}, "");
  EXPECT_EQ(result.output.exitStatus, 1) << result.output.standardError;  // 124: it waited
  EXPECT_NE(result.output.standardError.find("could not be recorded"), std::string::npos);
  EXPECT_TRUE(fs::is_fifo(history));
}

TEST_F(CliRun, InspectListsGroupsAndRejections) {
  makeBundle(home() / "Applications/Editor.app", {{"CFBundleIdentifier", "com.example.editor"}});
  makeFile(home() / "Library/Caches/com.example.editor/x", 4096);
  const auto json = runJson({"inspect", "--full-disk-access", "yes", "--json",
                             (home() / "Applications/Editor.app").string(), (home() / "Documents").string()});
  ASSERT_EQ(json["groups"].size(), 1u);
  const auto& group = json["groups"][0];
  EXPECT_EQ(group["bundleID"], "com.example.editor");
  EXPECT_EQ(group["entries"][0]["scope"]["kind"], "application");
  EXPECT_EQ(group["entries"][1]["scope"], (nlohmann::json{{"kind", "appLeftover"}, {"bundleID", "com.example.editor"}}));
  EXPECT_EQ(json["rejected"], (nlohmann::json::array({{{"path", (home() / "Documents").string()}, {"reason", "protectedLocation"}}})));
}

TEST_F(CliRun, BadInputsExitWithTwoAndTouchNothing) {
  writeText(dir / "broken.json", "{not json");
  const std::vector<std::vector<std::string>> cases = {
      {"clean", "--home", home().string(), "--rules", rules(), "--category", "nope", "--yes"},
      {"clean", "--home", (dir / "missing").string(), "--recommended", "--yes"},
      {"clean", "--home", home().string(), "--rules", (dir / "missing.json").string(), "--recommended", "--yes"},
      {"clean", "--home", home().string(), "--rules", (dir / "broken.json").string(), "--recommended", "--yes"},
      {"clean", "--home", home().string(), "--recommended", "--yes", "--colour"},
      {"scan", "--home", home().string(), "--full-disk-access", "perhaps"},
      {"inspect", "--home", home().string(), (home() / "Documents/missing").string()},
  };
  for (const auto& args : cases) {
    const ProcessOutput out = run(args, false);
    EXPECT_EQ(out.exitStatus, 2) << args.back();
    EXPECT_FALSE(out.standardError.empty());
    EXPECT_TRUE(out.standardOutput.empty());
  }
  EXPECT_FALSE(fs::exists(home() / ".Trash"));
  EXPECT_TRUE(fs::exists(home() / "Library/Caches/com.example.a/blob"));
}

}  // namespace
}  // namespace tidemark::test
