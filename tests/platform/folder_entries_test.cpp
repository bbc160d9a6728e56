// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fs/folder_entries.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>

#include "support/temp_home.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Checks that a folder can be listed again and again through one open descriptor, and that a
// failed listing reports its error without leaking a descriptor. The fixture fills a folder with
// files, a subfolder and a link and holds it open during each test; the helpers sort the names,
// since a directory returns them in no fixed order. Descriptors are counted by listing
// /proc/self/fd, which adds the one used for counting, so only the difference between two counts
// means anything.
std::ptrdiff_t openDescriptors() {
  return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator());
}

// Every name, sorted, listed through `fd` by forEachEntryAt.
std::vector<std::string> listed(int fd) {
  std::vector<std::string> names;
  const std::error_code error = forEachEntryAt(fd, [&](const FolderEntry& entry) {
    names.emplace_back(entry.name);
    return true;
  });
  EXPECT_FALSE(error) << error.message();
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

class FolderEntriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"a", "b", "c", ".hidden"}) test::writeText(dir / name, "x");
    fs::create_directory(dir / "sub");
    test::makeLink(dir / "link", "a");
    fd = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A fatal failure in SetUp keeps the test body from running with a bad descriptor.
    ASSERT_GE(fd, 0);
  }
  void TearDown() override { ::close(fd); }

  // Kept in byte order, with the dot before the letters, because the sorted listings are compared
  // with it directly.
  const std::vector<std::string> all{".hidden", "a", "b", "c", "link", "sub"};
  TempDir dir;
  int fd = -1;
};

// Each listing has a place of its own: one that stopped early, or a whole
// one, leaves nothing out of the next listing through the same descriptor.
TEST_F(FolderEntriesTest, EveryListingThroughOneDescriptorSeesEveryEntry) {
  int seen = 0;
  // The callback returns true for the first entry (1 < 2) and false for the second (2 < 2), so the
  // listing ends there; stopping early is not an error.
  EXPECT_FALSE(forEachEntryAt(fd, [&](const FolderEntry&) { return ++seen < 2; }));
  EXPECT_EQ(seen, 2);
  EXPECT_EQ(listed(fd), all);
  EXPECT_EQ(listed(fd), all);
  EXPECT_EQ(sorted(entryNamesAt(fd)), all);
  EXPECT_EQ(sorted(entryNames(dir.path())), all);
}

TEST_F(FolderEntriesTest, EntriesCarryTheirInodeAndType) {
  std::map<std::string, FolderEntry> entries;
  ASSERT_FALSE(forEachEntryAt(fd, [&](const FolderEntry& entry) {
    entries[std::string(entry.name)] = entry;
    return true;
  }));
  ASSERT_EQ(entries.size(), all.size());
  for (const auto& [name, entry] : entries) {
    struct stat st {};
    // Without AT_SYMLINK_NOFOLLOW the inode of "a" would be compared with that of "link".
    ASSERT_EQ(::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW), 0);
    EXPECT_EQ(entry.inode, st.st_ino) << name;
    if (entry.type == DT_UNKNOWN) continue;  // the file system need not say
    // Comparing two truths checks both directions: "sub" is a folder, and nothing else is.
    EXPECT_EQ(entry.type == DT_DIR, name == "sub") << name;
    EXPECT_EQ(entry.type == DT_LNK, name == "link") << name;
  }
}

// What cannot be listed says why and keeps no descriptor open.
TEST_F(FolderEntriesTest, WhatCannotBeListedSaysWhyAndLeaksNoDescriptor) {
  const int file = ::open((dir / "a").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(file, 0);
  // Counted after opening `file`, which stays open until the second count and so cancels out.
  const std::ptrdiff_t before = openDescriptors();
  bool visited = false;
  // The assignment is deliberate: it records a visit and returns true to go on.
  EXPECT_EQ(forEachEntryAt(file, [&](const FolderEntry&) { return visited = true; }), std::errc::not_a_directory);
  EXPECT_TRUE(entryNamesAt(file).empty());
  EXPECT_TRUE(entryNames(dir / "a").empty());
  EXPECT_TRUE(entryNames(dir / "missing").empty());
  EXPECT_FALSE(visited);
  EXPECT_EQ(openDescriptors(), before);
  ::close(file);
}

}  // namespace
}  // namespace tidemark
