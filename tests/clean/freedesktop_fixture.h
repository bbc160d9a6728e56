// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A history in a temporary home whose Trash is the FreeDesktop one: the
// fixture of the cleaner's tests on such a home.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

#include "clean/cleaner.h"
#include "clean/history.h"
#include "history_fixture.h"
#include "platform/process/process.h"

namespace tidemark::test {

inline bool hasTrashCli() { return ::access("/usr/bin/trash-list", X_OK) == 0; }

// A trash-cli tool run in `folder` as if `home` were the user's home.
inline ProcessOutput runTrashCli(const fs::path& home, const std::string& tool, std::vector<std::string> arguments,
                                 const fs::path& folder, std::string_view input = "") {
  std::vector<std::string> all{
      "-u", "XDG_DATA_HOME", "-C", folder.string(), "HOME=" + home.string(), "/usr/bin/" + tool};
  all.insert(all.end(), arguments.begin(), arguments.end());
  const ProcessResult result = runProcess("/usr/bin/env", all, input);
  EXPECT_TRUE(result.launched()) << result.launchError.message();
  return result.output;
}

class FreedesktopHistoryTest : public HistoryTest {
 protected:
  Cleaner cleaner() const {
    Cleaner c(home.path(), TrashKind::freedesktop);
    c.historyFile = file;
    return c;
  }
  std::vector<CleanupLogEntry> stillInTrash() const {
    return findItemsStillInTrash(loadHistory(file), home.path(), TrashKind::freedesktop);
  }
  // Cleans `tasks`, which must all go, and records the report; the entries
  // still in the Trash.
  std::vector<CleanupLogEntry> cleanAndRecord(const std::vector<CleanupTask>& tasks) const {
    const CleanupReport report = cleaner().clean(tasks);
    EXPECT_TRUE(report.failures.empty()) << report.failures.front().reason;
    EXPECT_TRUE(appendToHistory(report, file));
    return stillInTrash();
  }

  fs::path trash = home / ".local/share/Trash";
};

}  // namespace tidemark::test
