// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/trash/freedesktop_trash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>

#include "platform/fs/atomic_file.h"
#include "platform/fs/file_problem.h"
#include "platform/fs/folder_entries.h"
#include "platform/fs/last_error.h"
#include "platform/fs/paths.h"
#include "platform/fs/regular_file.h"
#include "platform/fs/unique_fd.h"
#include "platform/trash/directory_sizes.h"
#include "platform/trash/trash_info.h"
#include "platform/trash/trash_name.h"

namespace tidemark {

namespace fs = std::filesystem;

namespace {

// Moves items into a FreeDesktop trash directory by rename and reads back what lies there.
// trashItemFreedesktop opens the item's folder, has freedesktopTrashFor pick a trash on the same
// file system, claims a name with claimTrashEntry and renames with moveClaimedEntry; a
// ClaimedEntry carries the name, number, path and date between the last two. The info file exists
// before the item arrives, so a move cut short leaves an info file without an item, which
// entriesWithoutItem lists and isTornInfoFile examines. infoFileOf and isInfoFileStill tie an info
// file to its inode and change time, so that a later change to it shows.
constexpr int kMaxNameAttempts = 10000;
constexpr std::size_t kLargestInfoFile = 64 * 1024;

std::string infoName(const std::string& entry) { return entry + std::string(kTrashInfoSuffix); }

// The longest entry name whose info file's name still fits.
std::size_t longestEntryName(const HeldTrash& trash) {
  // fpathconf gives -1 both on failure and for "no limit"; either way NAME_MAX stands in. With a
  // limit of 255 and the ten characters of ".trashinfo", an entry name may take 245 bytes.
  const long limit = ::fpathconf(trash.infoFd(), _PC_NAME_MAX);
  const std::size_t longest = limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
  return longest - kTrashInfoSuffix.size();
}

// Creates the info file of `entry`, whole (and on disk with `sync`), unless
// the name is taken (EEXIST); `written` receives what it then is.
std::error_code writeInfo(const HeldTrash& trash, const std::string& entry, const std::string& text, bool sync,
                          std::optional<ItemState>& written) {
  // O_EXCL makes creating the file the claim itself: of two processes wanting one name, one
  // succeeds and the other gets EEXIST.
  UniqueFd fd(
      ::openat(trash.infoFd(), infoName(entry).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  // Returning here, before the cleanup below, keeps an EEXIST from deleting the info file that
  // belongs to another entry.
  if (!fd) return lastError();
  std::error_code error = writeAll(fd.get(), text);
  if (!error && sync && ::fsync(fd.get()) != 0) error = lastError();
  // Taken through the descriptor after the last write, so inode and change time are those of the
  // finished file.
  if (!error) written = stateOf(fd.get());
  const std::error_code closed = fd.close();
  if (!error) error = closed;
  // A half-written file would keep the name claimed for an item that does not come.
  if (error) ::unlinkat(trash.infoFd(), infoName(entry).c_str(), 0);
  return error;
}

// The line of sizes of a folder just trashed as `entry`.
void recordFolderSize(const HeldTrash& trash, const std::string& entry) {
  struct stat info {};
  // The Trash specification stores the info file's modification time with a folder's size, so
  // readers can tell a stale line. Failing here costs just the cached size; the move stands.
  if (::fstatat(trash.infoFd(), infoName(entry).c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return;
  const std::int64_t bytes = folderDiskUsage(trash.path() / entry);
  updateDirectorySizes(trash.directoryFd(), entry, DirectorySize{bytes, info.st_mtime, entry});
}

}  // namespace

std::error_code claimTrashEntry(const HeldTrash& trash, const fs::path& source, bool sync, ClaimedEntry& claimed,
                                int firstNumber) {
  // Filled on the first claim and kept on later ones, so a retry under another number records the
  // same path and date. A ClaimedEntry therefore has to start out fresh for each item.
  if (claimed.recordedPath.empty()) {
    claimed.recordedPath = recordedPathIn(trash, source);
    claimed.date = trashInfoDate(std::time(nullptr));
  }
  const std::string info = trashInfoText(claimed.recordedPath, claimed.date);
  const std::size_t maxBytes = longestEntryName(trash);
  // For "a.txt" this tries "a.txt", then "a.2.txt", and so on up to number 10000. Only a taken
  // name leads to the next number; success or another error ends the search at once. A firstNumber
  // above the limit gives file_exists without a try.
  for (int number = firstNumber; number <= kMaxNameAttempts; ++number) {
    claimed.entry = dottedTrashName(source.filename().native(), number, maxBytes);
    claimed.number = number;
    claimed.written.reset();
    const std::error_code error = writeInfo(trash, claimed.entry, info, sync, claimed.written);
    if (error != std::errc::file_exists) return error;
  }
  return std::make_error_code(std::errc::file_exists);
}

// The result of the unlink is ignored, so a file already gone is no error. The claim keeps its
// number, path and date, which moveClaimedEntry needs to claim the next name.
void dropClaimedEntry(const HeldTrash& trash, const ClaimedEntry& claimed) {
  ::unlinkat(trash.infoFd(), infoName(claimed.entry).c_str(), 0);
}

TrashOutcome moveClaimedEntry(int folderFd, const fs::path& source, bool isFolder, const HeldTrash& trash,
                              ClaimedEntry& claimed) {
  const std::string name = source.filename().native();
  // Ends with a finished rename, an error other than a taken name, or a failed claim. The number
  // grows with each round, so claimTrashEntry's limit bounds the loop too.
  for (;;) {
    std::error_code error = moveWithoutReplacing(folderFd, name.c_str(), trash.fd(), claimed.entry.c_str());
    if (!error) {
      if (isFolder) recordFolderSize(trash, claimed.entry);
      // The identity is read under the new name after the rename, because renaming can itself
      // alter an item's change time.
      TrashOutcome outcome{trash.path() / claimed.entry, {}, identityAt(trash.fd(), claimed.entry.c_str())};
      if (const auto& written = claimed.written) {
        outcome.infoFile =
            WrittenTrashInfo{written->identity.inode, written->identity.changeTime, claimed.recordedPath, claimed.date};
      }
      outcome.trashDirectory = trash.directoryIdentity();
      return outcome;
    }
    dropClaimedEntry(trash, claimed);
    // A name taken in "files" alone is an orphan there: the next number,
    // its info file on disk before this rename as always.
    if (error != std::errc::file_exists) return {{}, error};
    // Synced even when the caller synced its first claims as a batch, since this new info file was
    // not part of it.
    error = claimTrashEntry(trash, source, true, claimed, claimed.number + 1);
    if (error) return {{}, error};
  }
}

// The home trash for the item's own file system, else the volume's shared
// one, else the user's own there.
std::optional<HeldTrash> freedesktopTrashFor(const fs::path& home, const fs::path& source, dev_t device,
                                             std::error_code& error) {
  std::optional<HeldTrash> trash = HeldTrash::openFreedesktop(home, homeTrashOf(home), true, error);
  struct stat st {};
  // A rename cannot cross file systems, so an opened home trash is of use only when its device is
  // the item's.
  if (trash && ::fstat(trash->directoryFd(), &st) == 0 && st.st_dev == device) return trash;
  if (!trash && error) {
    // The home trash may be unusable while the item's own volume has one.
    struct stat data {};
    // With the data home on the item's device, the home trash was the right one, and its own error
    // is what the caller gets. Otherwise the volume is still worth trying.
    if (::stat(dataHomeOf(home).c_str(), &data) == 0 && data.st_dev == device) return std::nullopt;
  }
  // A folder that is itself the top of its file system cannot leave it.
  fs::path top = source.parent_path();
  struct stat above {};
  // For a folder mounted at /mnt/usb, the device is the volume's while /mnt has another, so the
  // move is refused as busy.
  if (::lstat(top.c_str(), &above) != 0 || above.st_dev != device) {
    error = std::make_error_code(std::errc::device_or_resource_busy);
    return std::nullopt;
  }
  // Climbs until the parent is on another device or the root is reached. With a volume mounted at
  // /media/usb, the item /media/usb/a/b.txt starts at /media/usb/a and ends at /media/usb.
  while (top != top.root_path() && ::lstat(top.parent_path().c_str(), &above) == 0 && above.st_dev == device) {
    top = top.parent_path();
  }
  bool readOnly = false;
  for (const fs::path& directory : {sharedVolumeTrashOf(top), ownVolumeTrashOf(top)}) {
    std::error_code why;
    if (std::optional<HeldTrash> volume = HeldTrash::openFreedesktop(home, directory, true, why)) return volume;
    // One read-only answer from either directory is enough to report the volume as read-only.
    readOnly = readOnly || why == std::errc::read_only_file_system;
  }
  error = readOnly ? FileProblem::readOnlyVolume : FileProblem::noVolumeTrash;
  return std::nullopt;
}

namespace {

// The entry `name` of `trash` with what its info file says.
TrashEntry entryOf(const HeldTrash& trash, const std::string& name) {
  // Without a readable, parsable info file the entry keeps its name alone, so the item still shows
  // up in a listing.
  TrashEntry entry{name, std::nullopt};
  std::error_code error;
  const std::optional<std::string> text = readRegularFileAt(trash.infoFd(), infoName(name), error, kLargestInfoFile);
  const std::optional<TrashInfo> info = text ? parseTrashInfo(*text) : std::nullopt;
  if (!info) return entry;
  entry.deletedAt = deletionTime(*info);
  const fs::path path(info->path);
  // An absolute path is taken as it is in either kind of trash. A relative "docs/a.txt" in a trash
  // of /media/usb becomes /media/usb/docs/a.txt; in the home trash it has nothing to start from,
  // so originalPath stays absent.
  if (path.is_absolute()) {
    entry.originalPath = standardized(path);
  } else if (!trash.volumeTop().empty()) {
    entry.originalPath = standardized(trash.volumeTop() / path);
  }
  return entry;
}

}  // namespace

TrashOutcome trashItemFreedesktop(const fs::path& item, const fs::path& home,
                                  const std::optional<ItemIdentity>& found) {
  const fs::path source = standardized(item);
  const fs::path name = source.filename();
  // A path such as "/" has no last name to move, and "." or ".." would name a folder by its
  // position.
  if (name.empty() || name == "." || name == "..") return {{}, std::make_error_code(std::errc::invalid_argument)};
  const fs::path parent = source.has_parent_path() ? source.parent_path() : fs::path(".");
  // O_PATH needs no read permission on the folder. The checks and the rename go through this
  // descriptor, so they stay in one folder even if its path is changed meanwhile.
  const UniqueFd parentFd(::open(parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!parentFd) return {{}, lastError()};
  TrashOutcome outcome{{}, checkFoundObject(parentFd.get(), name.c_str(), found)};
  struct stat st {};
  struct stat folder {};
  if (!outcome.error && (::fstatat(parentFd.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
                         ::fstat(parentFd.get(), &folder) != 0)) {
    outcome.error = lastError();
  }
  if (!outcome.error) {
    // A file's own device may be an overlay's; the folder holding it says
    // which file system a rename stays on.
    const bool isFolder = S_ISDIR(st.st_mode);
    // A folder passes its own device, which lets freedesktopTrashFor notice a mount point by
    // comparing it with the parent's.
    std::optional<HeldTrash> trash =
        freedesktopTrashFor(home, source, isFolder ? st.st_dev : folder.st_dev, outcome.error);
    ClaimedEntry claimed;
    // Whether a trash came back decides, not outcome.error, which may still hold the home trash's
    // failure when a volume's trash was found; the claim's result replaces it.
    if (trash) outcome.error = claimTrashEntry(*trash, source, true, claimed);
    if (trash && !outcome.error) outcome = moveClaimedEntry(parentFd.get(), source, isFolder, *trash, claimed);
  }
  return outcome;
}

std::vector<TrashEntry> trashEntries(const HeldTrash& trash) {
  std::vector<TrashEntry> entries;
  for (const std::string& name : entryNamesAt(trash.fd())) entries.push_back(entryOf(trash, name));
  return entries;
}

std::vector<TrashEntry> entriesWithoutItem(const HeldTrash& trash) {
  std::vector<TrashEntry> entries;
  for (const std::string& infoFile : entryNamesAt(trash.infoFd())) {
    if (!infoFile.ends_with(kTrashInfoSuffix)) continue;
    const std::string name = infoFile.substr(0, infoFile.size() - kTrashInfoSuffix.size());
    struct stat st {};
    // Only ENOENT proves the item missing. After another error it may well be there, so the info
    // file is not reported.
    if (::fstatat(trash.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT) continue;
    entries.push_back(entryOf(trash, name));
  }
  return entries;
}

std::string recordedPathIn(const HeldTrash& trash, const fs::path& original) {
  // Absolute in the home trash, below the top of the volume in a volume's trash.
  const fs::path source = standardized(original);
  // An item /media/usb/docs/a.txt is recorded whole in the home trash and as "docs/a.txt" in a
  // trash of /media/usb; with "/" as the volume's top, /srv/a becomes "srv/a".
  if (trash.volumeTop().empty()) return source.native();
  if (trash.volumeTop() == trash.volumeTop().root_path()) return source.relative_path().native();
  return relativePath(source, trash.volumeTop());
}

fs::path originalPathIn(const HeldTrash& trash, const fs::path& recordedDirectory, const fs::path& original) {
  const fs::path directory = standardized(recordedDirectory);
  const std::optional<fs::path> place = volumeTrashPlace(directory);
  if (!place || trash.path().parent_path() == directory || trash.volumeTop().empty()) return original;
  fs::path oldTop = directory;
  // One step up for each part of the trash's place below its volume: /media/usb/.Trash-1000 goes
  // up one, /media/usb/.Trash/1000 two, both to /media/usb. If the volume is now at /mnt/x,
  // /media/usb/docs/a.txt becomes /mnt/x/docs/a.txt.
  for (auto part = place->begin(); part != place->end(); ++part) oldTop = oldTop.parent_path();
  const std::string relative = relativePath(standardized(original), oldTop);
  return relative.empty() ? original : trash.volumeTop() / relative;
}

std::optional<WrittenTrashInfo> infoFileOf(const HeldTrash& trash, const std::string& name) {
  if (trash.infoFd() < 0) return std::nullopt;
  const std::string file = infoName(name);
  const std::optional<ItemState> before = stateAt(trash.infoFd(), file.c_str());
  std::error_code error;
  const std::optional<std::string> text =
      before ? readRegularFileAt(trash.infoFd(), file, error, kLargestInfoFile) : std::nullopt;
  const std::optional<TrashInfo> info = text ? parseTrashInfo(*text) : std::nullopt;
  // Read whole between two looks that agree: not one being written.
  const std::optional<ItemState> after = info ? stateAt(trash.infoFd(), file.c_str()) : std::nullopt;
  // `after` is set only when `before` was, through text and info, so reading `before` here is
  // valid.
  if (!after || after->identity != before->identity) return std::nullopt;
  return WrittenTrashInfo{after->identity.inode, after->identity.changeTime, info->path, info->deletionDate};
}

// Compares inode and change time without reading the text, so even a rewrite with the same content
// counts as a change.
bool isInfoFileStill(const HeldTrash& trash, const std::string& name, const WrittenTrashInfo& written) {
  if (trash.infoFd() < 0) return false;
  const std::optional<ItemIdentity> now = identityAt(trash.infoFd(), infoName(name).c_str());
  return now && now->inode == written.inode && now->changeTime == written.changeTime;
}

namespace {

// Whether `name` is one a move of an item called `itemName` may claim: the
// name itself, or it numbered by one of the numbers `name` holds.
bool isClaimableName(const HeldTrash& trash, const std::string& name, const std::string& itemName) {
  const std::size_t maxBytes = longestEntryName(trash);
  if (dottedTrashName(itemName, 1, maxBytes) == name) return true;
  // Tries each run of digits as the number and rebuilds the whole name from it. For item "v10.txt"
  // and name "v10.2.txt", 10 does not reproduce the name but 2 does.
  for (std::size_t at = name.find_first_of("0123456789"); at != std::string::npos;) {
    const std::size_t end = std::min(name.find_first_not_of("0123456789", at), name.size());
    // The highest number, 10000, has five digits; a longer run cannot match and might overflow
    // std::stoi.
    if (end - at <= 5) {
      const int number = std::stoi(name.substr(at, end - at));
      if (number > 1 && number <= kMaxNameAttempts && dottedTrashName(itemName, number, maxBytes) == name) return true;
    }
    at = name.find_first_of("0123456789", end);
  }
  return false;
}

}  // namespace

bool isTornInfoFile(const HeldTrash& trash, const std::string& name, const fs::path& item, std::time_t since) {
  if (trash.infoFd() < 0 || !isClaimableName(trash, name, standardized(item).filename().native())) return false;
  struct stat st {};
  // A file last changed before `since`, or owned by another user, cannot come from this user's
  // move.
  if (::fstatat(trash.infoFd(), infoName(name).c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_ctime < since ||
      st.st_uid != ::getuid()) {
    return false;
  }
  std::error_code error;
  const std::optional<std::string> text = readRegularFileAt(trash.infoFd(), infoName(name), error, kLargestInfoFile);
  if (!text) return false;
  // An empty text passes as well, since the search finds nothing in it either.
  if (text->find_first_not_of('\0') == std::string::npos) return true;
  // The text up to its date, which is the one part not known here.
  const std::string start = trashInfoText(recordedPathIn(trash, item), "");
  // With an empty date the text ends in the newline after it; dropping that leaves everything up
  // to where the date starts.
  const std::string known = start.substr(0, start.size() - 1);
  constexpr std::size_t kDateLine = 20;  // "2026-12-17T09:30:00\n"
  // A shorter text must be a beginning of the known part; a longer one must contain it and lack
  // some of the date line. With 60 known bytes, 79 is still torn, while 80 is a full file and
  // gives false.
  return text->size() < known.size() ? known.starts_with(*text)
                                     : text->starts_with(known) && text->size() < known.size() + kDateLine;
}

}  // namespace tidemark
