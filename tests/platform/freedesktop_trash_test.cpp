// SPDX-License-Identifier: GPL-3.0-or-later
// Moving items into the FreeDesktop Trash of a home, and what its trash
// directories then hold.
#include "platform/trash/freedesktop_trash.h"
#include "platform/env/xdg_dirs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/fs/file_problem.h"
#include "platform/trash/directory_sizes.h"
#include "platform/trash/trash_info.h"
#include "support/mounted_tmpfs.h"
#include "support/scoped_variable.h"
#include "support/temp_home.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;
using test::makeFile;
using test::readText;
using test::ScopedVariable;
using test::TempDir;
using test::writeText;

// Moves items into the Trash of a temporary home and checks the trashed files, their info files,
// the sizes recorded for folders, and that a refused item stays in place. The base fixture names a
// Trash that does not exist yet, so trashing has to create it. The derived fixture mounts a tmpfs
// on the home's Downloads folder, which makes items there belong to another volume, and skips its
// tests where mounting is not permitted. Tests of the data home set HOME and XDG_DATA_HOME
// together, because the second counts only for the home named by the first.
std::string uid() { return std::to_string(::getuid()); }

// Goes from a trashed path to its info file: files/x.iso leads up two levels and down to
// info/x.iso.trashinfo. Gives nullopt where there is no regular file of that name; the error code
// overload keeps a missing one from throwing.
std::optional<TrashInfo> infoOf(const fs::path& trashed) {
  const fs::path info = trashed.parent_path().parent_path() / "info" / (trashed.filename().string() + ".trashinfo");
  std::error_code error;
  if (!fs::is_regular_file(info, error)) return std::nullopt;
  return parseTrashInfo(readText(info));
}

// Permission bits with setuid, setgid and sticky, read from a link itself and not its target. A
// path that cannot be read gives 0, which fails the comparisons with 0700 and 0600.
unsigned modeOf(const fs::path& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

class FreedesktopTrash : public ::testing::Test {
 protected:
  TempDir home;
  // Built from `home`, so it must be declared after it.
  fs::path trash = home / ".local/share/Trash";
};

TEST_F(FreedesktopTrash, MakesAPrivateTrashAndWritesWhereTheItemCameFrom) {
  // The space and the percent sign have to be escaped in the info file, as %20 and %25, but stay
  // as they are in the names of the trashed file and its info file.
  makeFile(home / "Downloads/a b%.txt");
  const TrashOutcome outcome = trashItemFreedesktop(home / "Downloads/a b%.txt", home.path());
  ASSERT_FALSE(outcome.error) << outcome.error.message();
  EXPECT_EQ(outcome.trashedPath, trash / "files/a b%.txt");
  EXPECT_FALSE(fs::exists(home / "Downloads/a b%.txt"));
  EXPECT_TRUE(fs::exists(trash / "files/a b%.txt"));
  EXPECT_EQ(outcome.identity, identityAt(outcome.trashedPath));
  // None of these folders existed before the call, so each mode is the one that trashing gave it.
  for (const fs::path& folder : {home / ".local", home / ".local/share", trash, trash / "files", trash / "info"}) {
    EXPECT_EQ(modeOf(folder), 0700u) << folder;
  }
  const std::string text = readText(trash / "info/a b%.txt.trashinfo");
  // Only the start is compared, as the deletion date depends on when the test runs.
  EXPECT_TRUE(text.starts_with("[Trash Info]\nPath=" + (home / "Downloads/a%20b%25.txt").string() + "\nDeletionDate="))
      << text;
  EXPECT_EQ(modeOf(trash / "info/a b%.txt.trashinfo"), 0600u);
}

TEST_F(FreedesktopTrash, ATakenNameIsNumberedAndNothingThereIsReplaced) {
  makeFile(home / "one/report.tar.gz");
  makeFile(home / "two/report.tar.gz");
  makeFile(home / "three/report.tar.gz");
  // Another program's entry, and a file in "files" whose info file is gone.
  ASSERT_FALSE(trashItemFreedesktop(home / "one/report.tar.gz", home.path()).error);
  // Takes the name that the next item would otherwise get, without an info file to announce it.
  writeText(trash / "files/report.2.tar.gz", "orphan");
  const TrashOutcome second = trashItemFreedesktop(home / "two/report.tar.gz", home.path());
  const TrashOutcome third = trashItemFreedesktop(home / "three/report.tar.gz", home.path());
  ASSERT_TRUE(!second.error && !third.error);
  // report.tar.gz belongs to the first item and report.2.tar.gz to the orphan, so the next free
  // numbers are 3 and 4. The number goes before the whole ".tar.gz", not just before ".gz".
  EXPECT_EQ(second.trashedPath.filename(), "report.3.tar.gz");
  EXPECT_EQ(third.trashedPath.filename(), "report.4.tar.gz");
  EXPECT_EQ(readText(trash / "files/report.2.tar.gz"), "orphan");
  // An info file left behind from trying number 2 would give the orphan an origin that is not its
  // own.
  EXPECT_FALSE(fs::exists(trash / "info/report.2.tar.gz.trashinfo"));
  EXPECT_EQ(infoOf(second.trashedPath)->path, (home / "two/report.tar.gz").string());
  EXPECT_EQ(infoOf(third.trashedPath)->path, (home / "three/report.tar.gz").string());
}

TEST_F(FreedesktopTrash, ItemsTrashedAtOnceUnderOneNameAllGetTheirOwnEntry) {
  constexpr int kItems = 16;
  for (int i = 0; i < kItems; ++i) makeFile(home / ("from" + std::to_string(i)) / "same.txt");
  // Sized before the threads start: each writes only its own element, so no lock is needed and
  // nothing is reallocated under them.
  std::vector<TrashOutcome> outcomes(kItems);
  std::vector<std::thread> threads;
  for (int i = 0; i < kItems; ++i) {
    // `i` is captured by value because the loop goes on changing it while the threads run.
    threads.emplace_back(
        [&, i] { outcomes[i] = trashItemFreedesktop(home / ("from" + std::to_string(i)) / "same.txt", home.path()); });
  }
  for (std::thread& thread : threads) thread.join();
  std::set<fs::path> names;
  for (int i = 0; i < kItems; ++i) {
    ASSERT_FALSE(outcomes[i].error) << outcomes[i].error.message();
    names.insert(outcomes[i].trashedPath);
    EXPECT_EQ(infoOf(outcomes[i].trashedPath)->path, (home / ("from" + std::to_string(i)) / "same.txt").string());
  }
  // A set drops duplicates, so 16 names mean that no two items were given the same path.
  EXPECT_EQ(names.size(), static_cast<std::size_t>(kItems));
}

TEST_F(FreedesktopTrash, AFolderGetsItsLineOfSizes) {
  makeFile(home / "build/cache/a", 8192);
  makeFile(home / "build/cache/b", 4096);
  makeFile(home / "one.txt");
  // Only the inner folder is trashed, so the recorded name is "cache", without its parent.
  const TrashOutcome outcome = trashItemFreedesktop(home / "build/cache", home.path());
  ASSERT_FALSE(trashItemFreedesktop(home / "one.txt", home.path()).error);
  ASSERT_FALSE(outcome.error);
  const std::string sizes = readText(trash / "directorysizes");
  const std::optional<DirectorySize> line = parseDirectorySize(sizes.substr(0, sizes.find('\n')));
  ASSERT_TRUE(line) << sizes;
  // Two items were trashed but only the folder has a line; one.txt adds none.
  EXPECT_EQ(std::count(sizes.begin(), sizes.end(), '\n'), 1);
  EXPECT_EQ(line->name, "cache");
  // The two files hold 8192 + 4096 = 12288 bytes. This is a lower bound, as the folder itself may
  // take up space too.
  EXPECT_GE(line->bytes, 8192 + 4096);
  struct stat info {};
  ASSERT_EQ(::stat((trash / "info/cache.trashinfo").c_str(), &info), 0);
  // The line carries the modification time of the entry's info file, which ties it to this entry
  // and not to another of the same name.
  EXPECT_EQ(line->infoTime, info.st_mtime);
}

TEST_F(FreedesktopTrash, TheDataHomeOfTheUsersOwnHomeIsHonouredAndMadeWhenMissing) {
  makeFile(home / "x.txt");
  // The data home is honoured only for the home that HOME names, so both variables are set.
  const ScopedVariable ownHome("HOME", home.path().string());
  const ScopedVariable dataHome("XDG_DATA_HOME", (home / "data/here").string());
  EXPECT_EQ(homeTrashOf(home.path()), home / "data/here/Trash");
  ASSERT_FALSE(trashItemFreedesktop(home / "x.txt", home.path()).error);
  EXPECT_TRUE(fs::exists(home / "data/here/Trash/files/x.txt"));
  EXPECT_EQ(modeOf(home / "data/here"), 0700u);
  // Another home keeps its Trash inside itself; a relative setting is none.
  TempDir other;
  EXPECT_EQ(homeTrashOf(other.path()), other / ".local/share/Trash");
  // Replaces the absolute setting while HOME still names this home, so the fallback below is due
  // to the relative path alone.
  const ScopedVariable relative("XDG_DATA_HOME", "data/here");
  EXPECT_EQ(homeTrashOf(home.path()), home / ".local/share/Trash");
}

// The Trash finds the data home by the same rule as the catalogue's paths.
TEST_F(FreedesktopTrash, TheDataHomeIsTheOneTheLayoutUses) {
  TempDir other;
  const ScopedVariable ownHome("HOME", home.path().string());
  // One data home inside the home and one outside, each asked for the user's own home and for
  // another: four comparisons in all.
  for (const fs::path& data : {home / "data/here", fs::path("/srv/data")}) {
    const ScopedVariable dataHome("XDG_DATA_HOME", data.string());
    for (const fs::path& which : {home.path(), other.path()}) {
      EXPECT_EQ(dataHomeOf(which), XdgDirs::resolve(which, processEnvironment).dataHome) << which << " " << data;
    }
  }
  // The data home now lies inside the other home, but HOME still names the first one, so the other
  // keeps its default.
  const ScopedVariable dataHome("XDG_DATA_HOME", (other / "data").string());
  EXPECT_EQ(dataHomeOf(other.path()), other / ".local/share");
}

// trash-cli and GIO follow such a link; this program refuses it, naming it.
TEST_F(FreedesktopTrash, ATrashThatIsALinkOrAnotherUsersIsNotUsed) {
  struct Case {
    const char* link;  // below the trash directory; empty: itself
    FileProblem problem;
    const char* named;
  };
  const Case cases[] = {
      {"", FileProblem::trashDirectoryIsLink, "its Trash folder is a symbolic link"},
      {"files", FileProblem::trashFilesIsLink, "\"files\" of its Trash is a symbolic link"},
      {"info", FileProblem::trashInfoIsLink, "\"info\" of its Trash is a symbolic link"},
  };
  makeFile(home / "x.txt");
  for (const Case& c : cases) {
    TempDir elsewhere;
    // Each round starts from a fresh Trash with real folders, then swaps exactly one of them for a
    // link, so the reported problem can only come from that one.
    fs::remove_all(trash);
    fs::create_directories(trash / "files");
    fs::create_directories(trash / "info");
    const fs::path link = *c.link == '\0' ? trash : trash / c.link;
    fs::remove_all(link);
    fs::create_symlink(elsewhere.path(), link);
    const TrashOutcome outcome = trashItemFreedesktop(home / "x.txt", home.path());
    EXPECT_EQ(outcome.error, c.problem) << outcome.error.message();
    EXPECT_NE(outcome.error.message().find(c.named), std::string::npos) << outcome.error.message();
    std::error_code error;
    // Opening for reading, without creating anything, must refuse the link with the same problem
    // as trashing does.
    EXPECT_FALSE(HeldTrash::openFreedesktop(home.path(), trash, false, error));
    EXPECT_EQ(error, c.problem) << c.link;
    EXPECT_TRUE(fs::exists(home / "x.txt"));
    // The link leads here, so a file in this folder would mean that the link had been followed.
    EXPECT_TRUE(fs::is_empty(elsewhere.path())) << c.link;
    fs::remove(link);
  }
  // Only root can give a folder to another user, so the rest is left out for everyone else.
  if (::geteuid() != 0) return;
  fs::remove_all(trash);
  fs::create_directories(trash / "files");
  ASSERT_EQ(::chown(trash.c_str(), 65534, 65534), 0);
  EXPECT_EQ(trashItemFreedesktop(home / "x.txt", home.path()).error, std::errc::permission_denied);
  EXPECT_TRUE(fs::exists(home / "x.txt"));
}

TEST_F(FreedesktopTrash, OnlyTheObjectFoundMoves) {
  makeFile(home / "x.txt");
  const std::optional<ItemIdentity> found = identityAt(home / "x.txt");
  fs::remove(home / "x.txt");
  // A file system may hand a freed inode number to the next file made. Making y.txt first lets it
  // take that number, so the new x.txt is less likely to share the old one's inode.
  makeFile(home / "y.txt");
  makeFile(home / "x.txt");
  // The name is the same but the object is not the one found earlier, so it must not move.
  EXPECT_EQ(trashItemFreedesktop(home / "x.txt", home.path(), found).error, FileProblem::itemReplaced);
  EXPECT_TRUE(fs::exists(home / "x.txt"));
  EXPECT_FALSE(fs::exists(trash / "info/x.txt.trashinfo"));
}

TEST_F(FreedesktopTrash, EntriesSayWhereTheyCameFrom) {
  makeFile(home / "Documents/two\nlines");
  makeFile(home / "Documents/caf\xE9");
  // A line break and a byte that is not valid UTF-8 must both survive the way into the info file
  // and back.
  for (const char* name : {"two\nlines", "caf\xE9"}) {
    ASSERT_FALSE(trashItemFreedesktop(home / "Documents" / name, home.path()).error);
  }
  // An entry without an info file is still listed, with no original path.
  writeText(trash / "files/orphan", "no info");
  std::error_code error;
  const std::optional<HeldTrash> held = HeldTrash::openFreedesktop(home.path(), trash, false, error);
  ASSERT_TRUE(held) << error.message();
  // Keyed by name, so the order in which entries are listed does not matter.
  std::map<std::string, std::optional<fs::path>> entries;
  for (const TrashEntry& entry : trashEntries(*held)) entries[entry.name] = entry.originalPath;
  EXPECT_EQ(entries, (std::map<std::string, std::optional<fs::path>>{{"caf\xE9", home / "Documents/caf\xE9"},
                                                                     {"orphan", std::nullopt},
                                                                     {"two\nlines", home / "Documents/two\nlines"}}));
}

TEST_F(FreedesktopTrash, OnlyTheUsersOwnTrashDirectoriesOpen) {
  // No data home yet, and nothing mounted inside: nothing of the volume above.
  EXPECT_EQ(trashDirectoriesOf(home.path()), std::vector<fs::path>{trash});
  std::error_code error;
  // With true the missing Trash is created. The calls below pass false and get folders that exist,
  // so their refusal is not for want of a folder.
  EXPECT_TRUE(HeldTrash::openFreedesktop(home.path(), trash, true, error)) << error.message();
  // Each candidate gets both "files" and "info", so only its location can make it fail.
  for (const fs::path& other :
       {home / "Trash", home / (".Trash-" + uid()), home / ".Trash" / uid(), home / "a/files"}) {
    fs::create_directories(other / "files");
    fs::create_directories(other / "info");
    EXPECT_FALSE(HeldTrash::openFreedesktop(home.path(), other, false, error)) << other;
    EXPECT_FALSE(isInFreedesktopTrash(other / "files/x", home.path())) << other;
  }
  EXPECT_TRUE(isInFreedesktopTrash(trash / "files/x", home.path()));
  EXPECT_TRUE(isInFreedesktopTrash(trash / "files/x/y", home.path()));
  EXPECT_FALSE(isInFreedesktopTrash(trash / "info/x.trashinfo", home.path()));
  // The "files" folder itself does not count as trashed, only what lies below it.
  EXPECT_FALSE(isInFreedesktopTrash(trash / "files", home.path()));
}

// A volume mounted inside the home: its own trash, as FreeDesktop.org
// says for trashes, and never a copy into the home's.
class VolumeTrash : public FreedesktopTrash {
 protected:
  // The volume is a member and so already constructed here; skipping in SetUp also skips the test
  // body.
  void SetUp() override {
    if (!volume.mounted()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
  }
  // `top` must be declared before `volume`, which is mounted on it. Members of this class are
  // destroyed before those of the base, so the volume goes before the home that contains it.
  fs::path top = home / "Downloads";
  test::MountedTmpfs volume{top};
};

TEST_F(VolumeTrash, AnItemGoesToItsVolumesTrashWithAPathBelowTheTop) {
  makeFile(top / "disk images/x.iso");
  const TrashOutcome outcome = trashItemFreedesktop(top / "disk images/x.iso", home.path());
  ASSERT_FALSE(outcome.error) << outcome.error.message();
  const fs::path own = top / (".Trash-" + uid());
  EXPECT_EQ(outcome.trashedPath, own / "files/x.iso");
  EXPECT_EQ(modeOf(own), 0700u);
  // The path is recorded relative to the top of the volume, so it does not depend on where the
  // volume is mounted.
  EXPECT_EQ(infoOf(outcome.trashedPath)->path, "disk images/x.iso");
  // The shared .Trash/uid folder is listed as a candidate although this test never creates it.
  EXPECT_EQ(trashDirectoriesOf(home.path()), (std::vector<fs::path>{trash, top / ".Trash" / uid(), own}));
  std::error_code error;
  const std::optional<HeldTrash> held = HeldTrash::openFreedesktop(home.path(), own, false, error);
  ASSERT_TRUE(held) << error.message();
  ASSERT_EQ(trashEntries(*held).size(), 1u);
  // Reading puts the top back in front of the recorded relative path.
  EXPECT_EQ(trashEntries(*held)[0].originalPath, top / "disk images/x.iso");
}

TEST_F(VolumeTrash, TheSharedTrashIsUsedOnlyWithItsStickyBit) {
  fs::create_directories(top / ".Trash");
  ASSERT_EQ(::chmod((top / ".Trash").c_str(), 01777), 0);
  makeFile(top / "a.iso");
  const TrashOutcome shared = trashItemFreedesktop(top / "a.iso", home.path());
  ASSERT_FALSE(shared.error) << shared.error.message();
  EXPECT_EQ(shared.trashedPath, top / ".Trash" / uid() / "files/a.iso");
  // Without the sticky bit the shared Trash is passed over, even though the user's folder inside
  // it exists from the first item; the user's own .Trash-uid is used instead.
  ASSERT_EQ(::chmod((top / ".Trash").c_str(), 0777), 0);
  makeFile(top / "b.iso");
  const TrashOutcome own = trashItemFreedesktop(top / "b.iso", home.path());
  ASSERT_FALSE(own.error) << own.error.message();
  EXPECT_EQ(own.trashedPath, top / (".Trash-" + uid()) / "files/b.iso");
}

TEST_F(VolumeTrash, OnAReadOnlyVolumeTheItemStaysAndTheReasonIsSaid) {
  makeFile(top / "x.iso");
  // Must come after the item is written, since nothing can be created on the volume from here on.
  ASSERT_TRUE(volume.makeReadOnly());
  const TrashOutcome outcome = trashItemFreedesktop(top / "x.iso", home.path());
  EXPECT_EQ(outcome.error, FileProblem::readOnlyVolume);
  EXPECT_NE(outcome.error.message().find("read-only file system"), std::string::npos) << outcome.error.message();
  EXPECT_TRUE(fs::exists(top / "x.iso"));
  // is_empty throws for a missing path, so this also requires that the home's "files" folder was
  // made, and that nothing was copied into it.
  EXPECT_TRUE(fs::is_empty(trash / "files"));
}

TEST_F(VolumeTrash, WithoutATrashOnTheVolumeTheItemStaysWhereItIs) {
  // A plain file holds the name of the user's own trash folder, and there is no shared .Trash, so
  // the volume has no place left for the item.
  writeText(top / (".Trash-" + uid()), "not a folder");
  makeFile(top / "x.iso");
  const TrashOutcome outcome = trashItemFreedesktop(top / "x.iso", home.path());
  EXPECT_EQ(outcome.error, FileProblem::noVolumeTrash);
  EXPECT_NE(outcome.error.message().find("nothing is copied"), std::string::npos) << outcome.error.message();
  EXPECT_TRUE(fs::exists(top / "x.iso"));
  EXPECT_TRUE(fs::is_empty(trash / "files"));
  EXPECT_TRUE(fs::is_empty(trash / "info"));
}

}  // namespace
}  // namespace tidemark
