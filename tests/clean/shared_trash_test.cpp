// SPDX-License-Identifier: GPL-3.0-or-later
// The FreeDesktop Trash is shared with every file manager and trash tool:
// an entry is a cleanup's only while it is the very one the cleanup made,
// in the trash directory and on the disk it went to.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "clean/cleaner.h"
#include "clean/history.h"
#include "freedesktop_fixture.h"
#include "platform/fs/atomic_file.h"
#include "support/disk_image.h"
#include "support/scoped_variable.h"
#include "support/temp_home.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;
using test::makeFile;
using test::trashTask;

// Adds runs of the real trash-cli tools in the test home, and two views of the history: the
// entries as recorded, and those a lookup in the Trash still finds.
class SharedTrash : public test::FreedesktopHistoryTest {
 protected:
  // The input reaches the tool's standard input: trash-restore asks which entry to take back, and
  // "0\n" picks the first one listed.
  ProcessOutput trashCli(const std::string& tool, std::vector<std::string> arguments, const fs::path& folder,
                         std::string_view input = "") const {
    return test::runTrashCli(home.path(), tool, std::move(arguments), folder, input);
  }
  // The entries as stored, with no look at the Trash, so a follow-up given them has to find out by
  // itself which are still the cleanup's. Needs a recorded cleanup: at(0) throws on an empty
  // history.
  std::vector<CleanupLogEntry> recorded() const { return loadHistory(file).at(0).trashed; }
  std::vector<CleanupInTrash> cleanupsInTrash() const {
    return findCleanupsStillInTrash(loadHistory(file), home.path(), TrashKind::freedesktop);
  }
  std::string uid() const { return std::to_string(::getuid()); }
};

TEST_F(SharedTrash, AnEntryPutBackAndTrashedAgainByAnotherProgramIsNotOurs) {
  if (!test::hasTrashCli()) GTEST_SKIP() << "trash-cli is not installed";
  const fs::path cache = home / ".cache/notes-app";
  makeFile(cache / "old");
  ASSERT_EQ(cleanAndRecord({trashTask(cache)}).size(), 1u);
  // Taken back, added to, and trashed again: the same folder, the same name.
  ASSERT_EQ(trashCli("trash-restore", {}, home / ".cache", "0\n").exitStatus, 0);
  makeFile(cache / "new");
  ASSERT_EQ(trashCli("trash-put", {"notes-app"}, home / ".cache").exitStatus, 0);
  // The restore freed the name, so the second trashing lands on the very path the history holds. A
  // check by path alone would take this folder for the cleanup's and delete the new file with it.
  ASSERT_TRUE(fs::exists(trash / "files/notes-app/new"));

  EXPECT_TRUE(stillInTrash().empty());
  // Passes the recorded entries rather than the listed ones, as the listing is already empty and
  // would leave the removal nothing to refuse.
  const TrashRemoval removal = cleaner().removeFromTrash(recorded());
  EXPECT_TRUE(removal.removed.empty());
  ASSERT_EQ(removal.failures.size(), 1u);
  EXPECT_EQ(removal.failures[0].reason, "not in Trash");
  EXPECT_TRUE(fs::exists(trash / "files/notes-app/new"));
  EXPECT_EQ(cleaner().restore(recorded()).restoredCount, 0);
  EXPECT_TRUE(fs::exists(trash / "info/notes-app.trashinfo"));
}

TEST_F(SharedTrash, AnEntryWhoseInfoFileWasWrittenAgainIsNotOurs) {
  // The first rewrite keeps the file and changes its content; the second keeps the text and makes
  // the file anew. Comparing the text alone would miss the second.
  const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> rewrites{
      {"in place", [](const fs::path& info) { std::ofstream(info, std::ios::app) << "\n"; }},
      {"replaced", [](const fs::path& info) {
         const std::string text = test::readText(info);
         fs::remove(info);
         test::writeText(info, text);
       }}};
  for (const auto& [how, rewrite] : rewrites) {
    const fs::path item = home / "Downloads" / how;
    makeFile(item);
    const CleanupReport report = cleaner().clean({trashTask(item)});
    ASSERT_TRUE(appendToHistory(report, file));
    rewrite(trash / "info" / (item.filename().string() + ".trashinfo"));
    // The entries come straight from the report, so they describe the info file as it was before
    // the rewrite.
    EXPECT_FALSE(cleaner().removeFromTrash(report.trashed).failures.empty()) << how;
    EXPECT_TRUE(fs::exists(trash / "files" / item.filename())) << how;
  }
  EXPECT_TRUE(stillInTrash().empty());
}

// Older versions recorded neither: the info file must still say the item's
// place and a time of its move, to the second.
TEST_F(SharedTrash, AnOlderRecordIsOursWhileItsInfoFileSaysItsPlaceAndTime) {
  struct Case {
    const char* name;
    std::string path;  // written in the info file; empty: as the move wrote it
    int dateShift;     // seconds added to the info file's date
    bool ours;
  };
  // A shift of 3600 dates the entry one hour after the move, as if trashed again later; the last
  // case keeps the date and changes only the path.
  const std::vector<Case> cases{{"untouched", "", 0, true},
                                {"trashed again later", "", 3600, false},
                                {"from elsewhere", "/somewhere/else", 0, false}};
  for (const Case& c : cases) {
    const fs::path item = home / "Downloads" / c.name;
    makeFile(item);
    const CleanupReport report = cleaner().clean({trashTask(item)});
    ASSERT_TRUE(report.failures.empty());
    const fs::path info = trash / "info" / (item.filename().string() + ".trashinfo");
    const std::optional<TrashInfo> written = parseTrashInfo(test::readText(info));
    ASSERT_TRUE(written);
    // Even with a shift of 0 the info file is written again below. The untouched case therefore
    // passes on the path and date it states, not on being the same file.
    const std::time_t moved = *deletionTime(*written) + c.dateShift;
    test::writeText(info, trashInfoText(c.path.empty() ? written->path : c.path, trashInfoDate(moved)));
    test::TempDir other;
    // A history of its own for each case, so that reports[0].trashed[0] below is this case's item
    // and not one from an earlier round.
    const fs::path history = other / "history.json";
    ASSERT_TRUE(appendToHistory(report, history));
    std::vector<CleanupReport> reports = loadHistory(history);
    // Without these two fields the record looks like one from an older version, which leaves only
    // the path and date to go by.
    reports[0].trashed[0].infoFile = std::nullopt;
    reports[0].trashed[0].trashDirectory = std::nullopt;
    ASSERT_FALSE(writeFileAtomically(history, encodeReports(reports)));

    std::vector<CleanupInTrash> found =
        findCleanupsStillInTrash(loadHistory(history), home.path(), TrashKind::freedesktop);
    ASSERT_EQ(found.size(), c.ours ? 1u : 0u) << c.name;
    if (!c.ours) continue;
    // Known by its info file from then on.
    EXPECT_TRUE(found[0].olderRecordsFound);
    // Stores what the lookup found in the history file; the entry is loaded again below to show
    // that it was saved there.
    ASSERT_TRUE(addTrashPlaces(history, found));
    const CleanupLogEntry stored = loadHistory(history)[0].trashed[0];
    ASSERT_TRUE(stored.infoFile);
    EXPECT_TRUE(stored.trashDirectory);
    EXPECT_EQ(stored.infoFile->path, written->path);
    // The added line leaves path and date as they were, so the older rule would still accept the
    // entry. It is refused now because the record knows its info file.
    std::ofstream(info, std::ios::app) << "\n";
    EXPECT_TRUE(findItemsStillInTrash(loadHistory(history), home.path(), TrashKind::freedesktop).empty());
  }
}

TEST_F(SharedTrash, FollowUpsFindTheTrashTheCleanupUsedWhateverTheDataHomeIsNow) {
  const test::ScopedVariable own("HOME", home.path().string());
  const fs::path data = home / "elsewhere/data";
  makeFile(home / "Downloads/a.iso");
  {
    // Holds for the cleanup only: the variable is put back at the end of the block, before the
    // follow-ups run.
    const test::ScopedVariable set("XDG_DATA_HOME", data.string());
    cleanAndRecord({trashTask(home / "Downloads/a.iso")});
  }
  ASSERT_TRUE(fs::exists(data / "Trash/files/a.iso"));
  // The data home is no longer elsewhere/data, so the entry can be found only through the trash
  // directory its record names.
  const test::ScopedVariable unset("XDG_DATA_HOME", std::nullopt);
  const std::vector<CleanupLogEntry> still = stillInTrash();
  ASSERT_EQ(still.size(), 1u);
  EXPECT_EQ(cleaner().restore(still).restoredCount, 1);
  EXPECT_TRUE(fs::exists(home / "Downloads/a.iso"));
  EXPECT_TRUE(fs::is_empty(data / "Trash/info"));
}

// Two disks take turns at the same place in the home.
class SharedTrashDisks : public SharedTrash {
 protected:
  // The disk images are members and so are made before SetUp runs. Skipping here keeps the test
  // bodies from running without them.
  void SetUp() override {
    if (!diskA.made() || !diskB.made()) GTEST_SKIP() << "no disk image can be made here (needs root)";
  }
  // The trash at the top of a mounted disk, one for each user: user id 1000 gives .Trash-1000.
  fs::path volumeTrash(const fs::path& top) const { return top / (".Trash-" + uid()); }

  // Declared before the disks, so it is destroyed after them: the folder must outlast the images
  // kept in it.
  test::TempDir images;
  test::DiskImage diskA{images / "a.img"};
  test::DiskImage diskB{images / "b.img"};
  fs::path downloads = home / "Downloads";
};

// Disk B gets its own trashed disk.iso first, then disk A is cleaned at the same mount point. With
// B back in place, the recorded path leads to B's file, which has the same name and was made the
// same way.
TEST_F(SharedTrashDisks, AnotherDiskMadeAlikeAtTheSamePlaceIsNotTouched) {
  if (!test::hasTrashCli()) GTEST_SKIP() << "trash-cli is not installed";
  ASSERT_TRUE(diskB.mount(downloads));
  makeFile(downloads / "disk.iso");
  ASSERT_EQ(trashCli("trash-put", {"disk.iso"}, downloads).exitStatus, 0);
  diskB.unmount();
  ASSERT_TRUE(diskA.mount(downloads));
  makeFile(downloads / "disk.iso");
  ASSERT_EQ(cleanAndRecord({trashTask(downloads / "disk.iso")}).size(), 1u);
  diskA.unmount();
  ASSERT_TRUE(diskB.mount(downloads));
  ASSERT_EQ(test::allocatedBytes(volumeTrash(downloads) / "files/disk.iso"), 4096);

  const std::vector<CleanupInTrash> found = cleanupsInTrash();
  ASSERT_EQ(found.size(), 1u);
  // The cleanup is still listed, but its entry counts as disconnected: the file now at that path
  // is on the wrong disk.
  EXPECT_TRUE(found[0].entries.empty());
  EXPECT_EQ(found[0].disconnected.size(), 1u);
  const TrashRemoval removal = cleaner().removeFromTrash(recorded());
  EXPECT_TRUE(removal.removed.empty());
  ASSERT_EQ(removal.failures.size(), 1u);
  EXPECT_EQ(removal.failures[0].reason, "on a disk that is not connected");
  EXPECT_TRUE(fs::exists(volumeTrash(downloads) / "files/disk.iso"));
  EXPECT_TRUE(fs::exists(volumeTrash(downloads) / "info/disk.iso.trashinfo"));
}

TEST_F(SharedTrashDisks, ADiskMountedElsewhereBringsItsEntriesAlong) {
  ASSERT_TRUE(diskA.mount(downloads));
  makeFile(downloads / "sub/disk.iso");
  ASSERT_EQ(cleanAndRecord({trashTask(downloads / "sub/disk.iso")}).size(), 1u);
  const fs::path media = home / "Media";
  ASSERT_TRUE(diskA.mount(media));

  const std::vector<CleanupLogEntry> still = stillInTrash();
  ASSERT_EQ(still.size(), 1u);
  // Both paths follow the disk to its new mount point: Downloads/sub/disk.iso becomes
  // Media/sub/disk.iso, and the trashed copy is looked for in the trash at the top of Media.
  EXPECT_EQ(still[0].originalPath, (media / "sub/disk.iso").string());
  EXPECT_EQ(still[0].trashedPath, (volumeTrash(media) / "files/disk.iso").string());
  EXPECT_EQ(cleaner().restore(still).restoredCount, 1);
  EXPECT_TRUE(fs::exists(media / "sub/disk.iso"));
  EXPECT_TRUE(fs::is_empty(volumeTrash(media) / "info"));
}

// Here nothing takes the disk's place. The entry must still be reported, under its recorded path,
// rather than dropped as if the Trash had been emptied.
TEST_F(SharedTrashDisks, ADiskNotConnectedIsSaidSo) {
  ASSERT_TRUE(diskA.mount(downloads));
  makeFile(downloads / "disk.iso");
  ASSERT_EQ(cleanAndRecord({trashTask(downloads / "disk.iso")}).size(), 1u);
  diskA.unmount();

  const std::vector<CleanupInTrash> found = cleanupsInTrash();
  ASSERT_EQ(found.size(), 1u);
  ASSERT_EQ(found[0].disconnected.size(), 1u);
  EXPECT_EQ(found[0].disconnected[0].originalPath, (downloads / "disk.iso").string());
  const RestoreOutcome outcome = cleaner().restore(recorded());
  EXPECT_EQ(outcome.restoredCount, 0);
  ASSERT_EQ(outcome.failures.size(), 1u);
  // Differs from "not in Trash", the reason given for an entry that is no longer the cleanup's:
  // this one may come back with its disk.
  EXPECT_EQ(outcome.failures[0].reason, "on a disk that is not connected");
}

}  // namespace
}  // namespace tidemark
