// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/big_history.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "clean/history.h"
#include "platform/fs/item_identity.h"
#include "platform/trash/freedesktop_trash.h"
#include "platform/trash/trash.h"
#include "platform/trash/trash_info.h"

namespace tidemark::test {

namespace fs = std::filesystem;

namespace {

// Fills a home's Trash and a history file with many cleanups at little cost. Only some items get
// real files in the Trash; the others exist as history entries with made-up identities. Each
// cleanup is gathered in one report and appended to the history, while the returned BigHistory
// collects what a test needs to compare. A failed setup step aborts, so no test runs on half a
// history.
constexpr std::int64_t kItemBytes = 4096;

void writeOrDie(const fs::path& file, const std::string& text) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::abort();
  ::close(fd);
}

// A go-build object's name: 32 hex digits and "-d", unique by `n`.
std::string objectName(std::uint64_t n) {
  // The 34 characters and the terminator fit in 40. The first half is a product that wraps at 64
  // bits and spreads the leading digits, which name the cache subfolder; the second half is n
  // itself, which keeps names unique. For n = 1 the name begins with "9e" and ends in "0001-d".
  char name[40];
  std::snprintf(name, sizeof name, "%016llx%016llx-d", static_cast<unsigned long long>(n * 0x9E3779B97F4A7C15ULL),
                static_cast<unsigned long long>(n));
  return name;
}

}  // namespace

BigHistory makeBigHistory(const fs::path& home, const fs::path& historyFile, int cleanups, int itemsEach,
                          int inTrashEvery) {
  const fs::path trash = home / ".local/share/Trash";
  fs::create_directories(trash / "files");
  fs::create_directories(trash / "info");
  std::error_code error;
  const std::optional<HeldTrash> held = HeldTrash::openFreedesktop(home, trash, false, error);
  if (!held) std::abort();
  const std::string date = trashInfoDate(std::time(nullptr));
  const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr)) * 1'000'000'000;
  // Lends its device to the made-up identities below, so they appear to lie on the same file
  // system as the real ones.
  const std::optional<ItemState> files = stateAt(AT_FDCWD, (trash / "files").c_str());
  BigHistory big;
  for (int c = 0; c < cleanups; ++c) {
    CleanupReport report;
    report.trashed.reserve(static_cast<std::size_t>(itemsEach));
    big.inTrash.emplace_back();
    for (int i = 0; i < itemsEach; ++i) {
      // Runs on across cleanups so that no name repeats: with 100 items each, item 5 of cleanup 2
      // is 205.
      const std::uint64_t n = static_cast<std::uint64_t>(c) * static_cast<std::uint64_t>(itemsEach) + i;
      const std::string name = objectName(n);
      const fs::path original = home / ".cache/go-build" / name.substr(0, 2) / name;
      CleanupLogEntry entry{original.string(), (trash / "files" / name).string(), kItemBytes};
      entry.trashDirectory = held->directoryIdentity();
      // Item 0 qualifies for any spacing, so a cleanup with items has at least one in the Trash; a
      // spacing of 3 takes items 0, 3 and 6. inTrashEvery must not be zero.
      if (i % inTrashEvery == 0) {
        writeOrDie(trash / "files" / name, "");
        writeOrDie(trash / "info" / (name + std::string(kTrashInfoSuffix)), trashInfoText(original.native(), date));
        // Read only after the file is written, since the identity recorded has to be that of the
        // file now in the Trash.
        entry.trashedIdentity = stateAt(held->fd(), name.c_str())->identity;
        entry.infoFile = infoFileOf(*held, name);
        big.inTrash.back().push_back(entry.originalPath);
        // Counts the recorded size; the files themselves are empty.
        big.bytesInTrash += kItemBytes;
      } else {
        // The numbers start at 2^40 here and at 2^41 for the info file, so the two ranges stay
        // apart for any n below 2^40.
        entry.trashedIdentity = ItemIdentity{files->identity.device, (1ULL << 40) + n, now};
        entry.infoFile = WrittenTrashInfo{(1ULL << 41) + n, now, original.string(), date};
      }
      report.trashed.push_back(std::move(entry));
    }
    big.recorded += report.trashed.size();
    const HistoryWrite write = appendToHistory(report, historyFile);
    if (write.error) std::abort();
    // Added once per cleanup, like the lists in inTrash, so the same index leads to a cleanup's id
    // and to its items in the Trash.
    big.ids.push_back(*write.id);
  }
  return big;
}

}  // namespace tidemark::test
