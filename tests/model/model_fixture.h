// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/app_model.h"
#include "support/fake_running_apps.h"
#include "support/temp_home.h"

namespace tidemark::test {

// A model over a temporary home with a catalogue written by the test, fake
// running apps, short durations and disk figures the test controls.
class ModelTest : public ::testing::Test {
 protected:
  // An empty catalogue until the test writes its own.
  ModelTest() { writeText(dir / "rules.json", "[]"); }

  // One rule line: {"id","symbol","risk","action","strategy","paths"}.
  static std::string rule(const std::string& id, const std::string& path, const std::string& risk = "safe",
                          const std::string& action = "moveToTrash") {
    return R"({"id":")" + id + R"(","symbol":"x","risk":")" + risk + R"(","action":")" + action +
           R"(","strategy":"directoryChildren","paths":[")" + path + R"("]})";
  }

  void writeRules(const std::vector<std::string>& rules) {
    std::string json = "[";
    for (std::size_t i = 0; i < rules.size(); ++i) json += (i ? "," : "") + rules[i];
    writeText(dir / "rules.json", json + "]");
  }

  // A model of `homeFolder`, by default a fresh folder "home".
  std::unique_ptr<AppModel> makeModel(const std::filesystem::path& homeFolder = {}) {
    std::filesystem::create_directories(dir / "home");
    return std::make_unique<AppModel>(modelOptions(homeFolder));
  }

  AppModelOptions modelOptions(const std::filesystem::path& homeFolder = {}) {
    AppModelOptions options;
    options.home = homeFolder.empty() ? home() : homeFolder;
    options.layout = layout;
    options.rulesFile = dir / "rules.json";
    options.historyFile = dir / "history.json";
    options.fullDiskAccess = access;
    options.fullDiskAccessProbe = [this](const std::filesystem::path&) {
      return std::filesystem::exists(dir / "TCC.db");
    };
    options.ownBundleID = "app.tidemark.Tidemark";
    options.osascript = dir / "no-osascript";
    options.quitPollInterval = quitInterval;
    options.runningApps = apps;
    options.cleanerCalls = cleanerCalls;
    options.diskSpace = [this](const std::filesystem::path&) { return disk; };
    return options;
  }

  static bool waitForPhase(AppModel& model, AppModel::Phase phase) {
    return QTest::qWaitFor([&] { return model.phase() == phase; }, 10000);
  }

  std::filesystem::path home() const { return dir / "home"; }

  TempDir dir;
  std::shared_ptr<FakeRunningApps> apps = std::make_shared<FakeRunningApps>();
  std::shared_ptr<const CleanerCalls> cleanerCalls;  // null: the real cleaner, run directly
  std::optional<DiskSpace> disk = DiskSpace{1000, 400};
  // Fixed access, or absent to probe: access while a file TCC.db is in `dir`.
  std::optional<bool> access = true;
  std::chrono::milliseconds quitInterval{20};
  // The homes here are macOS homes unless a test asks for another layout;
  // absent: the Linux layout, as on a start without --layout.
  std::optional<LayoutKind> layout = LayoutKind::macosHome;
};

}  // namespace tidemark::test
