#pragma once
// A history in a temporary home whose Trash is the FreeDesktop one: the
// fixture of the cleaner's tests on such a home.
#include <gtest/gtest.h>

#include <vector>

#include "clean/cleaner.h"
#include "clean/history.h"
#include "history_fixture.h"

namespace tidemark::test {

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
