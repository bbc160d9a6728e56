// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A history file in a temporary home, and reports and tasks to fill it: the
// fixture of the history's tests and of the Trash follow-ups' tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "clean/history.h"
#include "support/temp_home.h"

namespace tidemark::test {

namespace fs = std::filesystem;

// Reports are told apart by their deletedBytes.
inline CleanupReport report(std::int64_t id, std::vector<CleanupLogEntry> trashed = {}) {
  CleanupReport r;
  r.deletedBytes = id;
  r.trashed = std::move(trashed);
  return r;
}

inline CleanupTask trashTask(const fs::path& url) {
  return {{url, url.filename().string(), 4096, std::nullopt, {}}, CleanupAction::moveToTrash, {}};
}

inline std::set<std::string> namesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

class HistoryTest : public ::testing::Test {
 protected:
  TempDir home;
  fs::path file = historyURL(home.path(), "com.example.history");
};

}  // namespace tidemark::test
