// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/home_layout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <map>

#include "support/fake_environment.h"
#include "support/mounted_tmpfs.h"
#include "support/temp_home.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;
using test::environmentOf;
using test::TempDir;
using ::testing::ElementsAre;

// A stray ~/Library on Linux (some tool's cache) never switches the layout:
// it would send every cleanup to a ~/.Trash no file manager shows.
TEST(HomeLayout, TheLayoutIsLinuxUnlessOneIsAskedFor) {
  // Two optionals decide the kind in a fixed order: the option comes first, then the stored
  // setting, and with both empty the Linux layout is the answer. The source field tells which of
  // the three it was.
  TempDir dir;
  // Both Library folders exist and no XDG folder does, which is just the shape the hint in
  // homeLooksLikeMacos reports. It raises the hint and leaves the kind at linuxHome.
  fs::create_directories(dir / "Library/Caches/foo");
  fs::create_directories(dir / "Library/Preferences");
  const auto env = environmentOf({});
  const LayoutChoice unasked = chooseLayout(dir.path(), std::nullopt, std::nullopt, env);
  EXPECT_EQ(unasked.kind, LayoutKind::linuxHome);
  EXPECT_EQ(unasked.source, LayoutSource::system);
  EXPECT_TRUE(unasked.homeLooksLikeMacos);

  // The home is unchanged, yet the hint is now false: once a setting has named the layout there is
  // nothing left to point out.
  const LayoutChoice stored = chooseLayout(dir.path(), std::nullopt, LayoutKind::macosHome, env);
  EXPECT_EQ(stored.kind, LayoutKind::macosHome);
  EXPECT_EQ(stored.source, LayoutSource::storedSetting);
  EXPECT_FALSE(stored.homeLooksLikeMacos);

  // Option and stored setting disagree on purpose. The option's linuxHome wins over the stored
  // macosHome, and the hint stays off even though the kind is the same as in the unasked case.
  const LayoutChoice option = chooseLayout(dir.path(), LayoutKind::linuxHome, LayoutKind::macosHome, env);
  EXPECT_EQ(option.kind, LayoutKind::linuxHome);
  EXPECT_EQ(option.source, LayoutSource::option);
  EXPECT_FALSE(option.homeLooksLikeMacos);
}

// Only worth a mention when the home is as a Mac leaves it.
TEST(HomeLayout, AMacosHomeHasPreferencesAndCachesInLibraryAndNoXdgFolders) {
  struct Case {
    const char* name;
    std::vector<const char*> folders;
    bool looksLikeMacos;
  };
  // The third row is the accepted shape, and the three rows after it each add a single XDG folder
  // to it. So one of .config, .cache or .local/share is enough to turn the answer to false.
  const std::vector<Case> cases = {
      {"empty", {}, false},
      {"a stray cache", {"Library/Caches/foo"}, false},
      {"a Mac's Library", {"Library/Caches", "Library/Preferences"}, true},
      {"and settings", {"Library/Caches", "Library/Preferences", ".config"}, false},
      {"and caches", {"Library/Caches", "Library/Preferences", ".cache"}, false},
      {"and data", {"Library/Caches", "Library/Preferences", ".local/share"}, false},
  };
  for (const auto& c : cases) {
    // A fresh home for each row: folders left from an earlier one would mix the shapes, and a
    // .config made once would turn later rows false for the wrong reason.
    TempDir dir;
    for (const char* folder : c.folders) fs::create_directories(dir / folder);
    EXPECT_EQ(looksLikeMacosHome(dir.path(), environmentOf({})), c.looksLikeMacos) << c.name;
  }
  // Both names are present here, but Library/Caches is a regular file. The check has to ask for
  // folders, as a mere test for existence would answer true.
  TempDir dir;
  test::writeText(dir / "Library/Caches", "a file, not a folder");
  fs::create_directories(dir / "Library/Preferences");
  EXPECT_FALSE(looksLikeMacosHome(dir.path(), environmentOf({})));
}

// Parsing takes the exact lower-case words and yields an empty optional for the rest, so neither a
// capital nor a trailing space is forgiven. toString gives back the same two words, which keeps a
// printed name readable by the parser.
TEST(HomeLayout, NamesAsTheCommandLineWritesThem) {
  EXPECT_EQ(layoutKindFromString("macos"), LayoutKind::macosHome);
  EXPECT_EQ(layoutKindFromString("linux"), LayoutKind::linuxHome);
  for (const char* bad : {"", "Linux", "mac", "windows", "linux "}) EXPECT_FALSE(layoutKindFromString(bad)) << bad;
  EXPECT_EQ(toString(LayoutKind::macosHome), "macos");
  EXPECT_EQ(toString(LayoutKind::linuxHome), "linux");
}

TEST(HomeLayout, EachLayoutHoldsItsOwnFacts) {
  TempDir dir;
  const HomeLayout mac = makeHomeLayout(LayoutKind::macosHome, dir.path());
  EXPECT_EQ(mac.catalogueFile, "rules.json");
  EXPECT_EQ(mac.trash, TrashKind::homeFolder);
  EXPECT_TRUE(mac.asksFullDiskAccess);
  EXPECT_STREQ(mac.texts.alreadyTidy, "Your Mac is already tidy!");
  // Compares the number of places, not the places themselves: a path added to protectedPaths()
  // passes here as long as the macOS layout takes it over too.
  EXPECT_EQ(mac.safety.places.size(), protectedPaths().size());
  EXPECT_FALSE(mac.safety.sameDeviceOnly);

  // The environment is passed in as an empty one, so XDG variables set on the machine running the
  // test can't move the folders this layout protects.
  const HomeLayout linux = makeHomeLayout(LayoutKind::linuxHome, dir.path(), environmentOf({}));
  EXPECT_EQ(linux.catalogueFile, "rules-linux.json");
  EXPECT_EQ(linux.trash, TrashKind::freedesktop);
  EXPECT_FALSE(linux.asksFullDiskAccess);
  EXPECT_FALSE(linux.hasSystemSettings);
  EXPECT_EQ(linux.runningApps, RunningAppKey::processName);
  // A null pointer, not an empty text: this layout has no such message, so code that shows it must
  // test for null first.
  EXPECT_EQ(linux.texts.notPermitted, nullptr);
  EXPECT_STREQ(linux.texts.showInFileManager, "Show in Files");
  EXPECT_TRUE(linux.safety.sameDeviceOnly);
}

// Gives each test an empty home below a temporary folder, with room beside it for link targets and
// mount tables. home_ is built from dir, so dir has to stay declared before it: members are
// initialised in the order of their declaration.
class LinuxSafety : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(home()); }
  const fs::path& home() const { return home_; }
  // Builds the layout anew on each call, creates the item as a file if nothing is there, then asks
  // the rule for a standard removal. What one call creates stays for the next calls in the same
  // test, so the order of the rows in a table matters.
  bool allowed(const std::string& relative, const EnvironmentLookup& environment = environmentOf({})) const {
    const HomeLayout layout = HomeLayout::linuxDesktop(home(), environment);
    // fs::exists follows links, so a link with a living target counts as present and is judged as
    // it stands instead of being written through.
    if (!fs::exists(home() / relative)) test::makeFile(home() / relative);
    return isSafeToRemove(home() / relative, home(), layout.safety);
  }

  TempDir dir;
  fs::path home_ = dir / "home";
};

TEST_F(LinuxSafety, KeysProfilesSettingsAndStateAreNeverOffered) {
  // A row for something inside a folder has to come before the row for the folder itself. With
  // .config/chromium/Default/Cache first, allowed() would create Cache as a file and
  // Cache/Cache_Data could no longer be made below it. The rows also fix the depth: a cache's
  // contents may go but the cache folder may not, .config/Cache sits too high to count, and
  // .configs/x shows that whole names are compared, not leading text.
  const std::pair<const char*, bool> cases[] = {
      {".cache/pip/http", true},
      {".ssh/id_ed25519", false},
      {".gnupg/private-keys-v1.d/x.key", false},
      {".local/share/keyrings/login.keyring", false},
      {".local/share/flatpak/app/org.example.App", false},
      {".local/state/wireplumber/x", false},
      {".mozilla/firefox/abc.default/places.sqlite", false},
      {".config/chromium/Default/Bookmarks", false},
      {".config/chromium/Default/Cache/Cache_Data", true},
      {".config/chromium/Default/Cache", false},
      {".config/chromium/Default/Code Cache/js", true},
      {".config/Code/User/settings.json", false},
      {".config/Code/GPUCache/data_0", true},
      {".config/chromium/Default/Service Worker/CacheStorage/4e5f", true},
      {".config/chromium/Default/Service Worker/ScriptCache/index", true},
      {".config/chromium/Default/Service Worker/Database/000003.log", false},
      {".config/chromium/Default/Service Worker/CacheStorage", false},
      {".config/chromium/Default/File System/000/t", false},
      {".config/chromium/Default/IndexedDB/https_x_0.indexeddb.leveldb", false},
      {".config/chromium/Default/Local Storage/leveldb", false},
      {".config/chromium/Default/DawnWebGPUCache/data_0", true},
      {".config/chromium/Crash Reports/completed", true},
      {".config/chromium/extensions_crx_cache/c3d4", true},
      {".config/Code/CachedData/1a2b3c", true},
      {".config/Code/logs/20260110T100000", true},
      {".config/Code/Crashpad/completed", true},
      {".config/Code/User/globalStorage/state.vscdb", false},
      {".config/Cache", false},
      {".configs/x", true},
      {".local/share/Trash/files/x", true},
  };
  for (const auto& [relative, expected] : cases) EXPECT_EQ(allowed(relative), expected) << relative;
}

// Inside a Flatpak app's home only its caches open, each at its own depth.
TEST_F(LinuxSafety, AFlatpakAppsCachesOpenAtTheirDepthOnly) {
  // Depth decides: config/app/Cache/x is open, while config/Cache/x lies one level too high and
  // config/app/Default/Cache/x one too low, although the same Default/Cache is open in the plain
  // ~/.config. The rows with longer paths are tied to one app's ID, so
  // .local/share/Steam/logs/x.txt opens in one app's home and stays shut in org.other.App. As
  // above, contents come before their folder.
  const std::pair<const char*, bool> cases[] = {
      {".var/app/org.x.App/cache/fontconfig", true},
      {".var/app/org.x.App/cache", false},
      {".var/app/org.x.App/config/app/Cache/Cache_Data", true},
      {".var/app/org.x.App/config/app/Code Cache/js", true},
      {".var/app/org.x.App/config/app/GPUCache/data_0", true},
      {".var/app/org.x.App/config/app/Cache", false},
      {".var/app/org.x.App/config/Cache/x", false},
      {".var/app/org.x.App/config/app/Default/Cache/x", false},
      {".var/app/org.x.App/config/app/Local Storage/leveldb", false},
      {".var/app/org.x.App/data/app/cache/x", false},
      {".var/app/org.x.App/data/cache/x", false},
      {".var/app/org.x.App/.ld.so/cache/x", false},
      {".var/app/org.telegram.desktop/data/TelegramDesktop/tdata/user_data/cache/0", true},
      {".var/app/org.telegram.desktop/data/TelegramDesktop/tdata/user_data/media_cache/0", true},
      {".var/app/org.telegram.desktop/data/TelegramDesktop/tdata/key_datas", false},
      {".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/shadercache/730", true},
      {".var/app/com.valvesoftware.Steam/.local/share/Steam/logs/x.txt", true},
      {".var/app/com.valvesoftware.Steam/.local/share/Steam/userdata/1/x", false},
      {".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/compatdata/730/pfx", false},
      {".var/app/org.other.App/.local/share/Steam/logs/x.txt", false},
      {".var/app/.hidden/cache/x", false},
  };
  for (const auto& [relative, expected] : cases) EXPECT_EQ(allowed(relative), expected) << relative;
}

TEST_F(LinuxSafety, AnAppsOwnFolderGoesAsItsLeftoverAndNothingDeeper) {
  // One layout serves all rows, since the folders made below don't change which places it
  // protects.
  const HomeLayout layout = HomeLayout::linuxDesktop(home(), environmentOf({}));
  // All rows are asked with the name "notes", and org.example.Paint is still accepted. So this
  // rule judges the place and its depth; it doesn't demand that the folder carry the name.
  // Choosing the right folder for an app is up to the caller.
  const std::pair<const char*, bool> cases[] = {
      {".config/notes", true},
      {".config/notes/settings.ini", false},
      {".local/state/notes", true},
      {".var/app/org.example.Paint", true},
      {".var/app/org.example.Paint/config", false},
      {".config/autostart/notes.desktop", true},
      {".config/systemd/user/notes.service", true},
      {".ssh/notes", false},
      {".local/share/keyrings/notes", false},
      {".local/share/flatpak/app/org.example.Paint", false},
      {".mozilla/notes", false},
  };
  for (const auto& [relative, expected] : cases) {
    // The extra "data" makes each path a folder, even those that look like files, such as
    // notes.desktop.
    test::makeFile(home() / relative / "data");
    EXPECT_EQ(isSafeLeftover(home() / relative, "notes", home(), layout.safety), expected) << relative;
  }
  // A linked folder is never one of the app's.
  test::makeLink(home() / ".config/linked", dir / "elsewhere");
  // The target must exist by the time of the check. Otherwise the link would be a broken one, and
  // the refusal would say nothing about links to real folders.
  fs::create_directories(dir / "elsewhere");
  EXPECT_FALSE(isSafeLeftover(home() / ".config/linked", "notes", home(), layout.safety));
}

TEST_F(LinuxSafety, MovedXdgFoldersKeepTheirProtection) {
  // HOME is set along with the XDG variables, so that they speak of the same home that is being
  // judged.
  const auto moved = environmentOf({{"HOME", home().string()},
                                    {"XDG_CONFIG_HOME", (home() / "etc").string()},
                                    {"XDG_STATE_HOME", (home() / "var/state").string()}});
  EXPECT_FALSE(allowed("etc/app/settings.ini", moved));
  // The cache exception moves along with the folder: below etc it opens at the same depth as below
  // .config, while settings.ini one line up stays shut.
  EXPECT_TRUE(allowed("etc/chromium/Default/Cache/x", moved));
  EXPECT_FALSE(allowed("var/state/history", moved));
}

// Every mount below is of the home's own file system really, so the table
// alone decides.
TEST_F(LinuxSafety, OnlyTheUsersOwnVolumesAreOpenAndNeverTheirMountPoints) {
  // An ordinary mount outside the home. It has no optional field before the lone dash, unlike the
  // lines added below, so the reader has to find the dash instead of counting fields.
  std::string table = "37 35 98:0 / /elsewhere rw - ext4 /dev/x rw\n";
  // Adds one line in the kernel's mountinfo form. The device pair and the root within that file
  // system come before the mount point, type and source after the dash.
  const auto mount = [&](const char* device, const char* root, const std::string& point, const char* type,
                         const char* source) {
    table += std::string("40 35 ") + device + " " + root + " " + (home() / point).string() + " rw shared:1 - " + type +
             " " + source + " rw\n";
  };
  // The kernel writes a space in a mount point as \040. It must be decoded, or "bind mount/x"
  // would match no mount and be offered. "bind mounted/x" stays open because names are compared
  // whole.
  mount("98:0", "/etc", "bind\\040mount", "ext4", "/dev/x");
  // Device 98:0 turns up a second time with its full root, so Root shows files that also live at
  // another path. It is refused just like the bind mount of /etc above.
  mount("98:0", "/", "Root", "ext4", "/dev/x");
  mount("0:50", "/", ".cache/doc", "fuse.portal", "portal");
  mount("0:51", "/", "Remote", "fuse.sshfs", "me@host:");
  mount("0:52", "/", "Net", "nfs4", "server:/export");
  mount("0:53", "/", "Stick", "fuseblk", "/dev/sdc1");
  mount("0:54", "/", ".cache/scratch", "tmpfs", "tmpfs");
  mount("0:55", "/", ".config/disk", "ext4", "/dev/sde1");
  // A disk of its own, mounted at a visible folder, opens for its contents. The same type at
  // .config/disk stays shut, because the mount lies inside a protected place.
  mount("8:17", "/", "Media", "ext4", "/dev/sdb1");
  mount("0:56", "/", "Ram", "tmpfs", "tmpfs");
  // A tmpfs over the whole of .cache leaves it open, so .cache/pip/x may go, while the tmpfs at
  // .cache/scratch, one level further in, is refused.
  mount("0:57", "/", ".cache", "tmpfs", "tmpfs");
  // Holder is an ordinary folder with a mount point in it. Removing it would reach into the
  // volume, so Holder is refused, yet its other child may go.
  mount("8:33", "/", "Holder/disk", "ext4", "/dev/sdd1");
  // The table must be complete before the layout is made, because the layout reads it at that
  // moment and keeps the result.
  test::writeText(dir / "mountinfo", table);
  const HomeLayout layout = HomeLayout::linuxDesktop(home(), environmentOf({}), dir / "mountinfo");
  const std::pair<const char*, bool> cases[] = {
      {"bind mount/x", false},
      {"bind mounted/x", true},
      {"Root/x", false},
      {".cache/doc", false},
      {".cache/doc/x", false},
      {"Remote/x", false},
      {"Net/x/y", false},
      {"Stick/x", false},
      {".cache/scratch/x", false},
      {".config/disk/Cache/x", false},
      {"Media", false},
      {"Media/x", true},
      {"Media/deep/x", true},
      {"Ram/x", true},
      {"Holder", false},
      {"Holder/disk", false},
      {"Holder/disk/x", true},
      {"Holder/other", true},
      {".cache/pip/x", true},
  };
  for (const auto& [relative, expected] : cases) {
    test::makeFile(home() / relative / "inner");
    EXPECT_EQ(isSafeToRemove(home() / relative, home(), layout.safety), expected) << relative;
  }
}

// A program that runs for days sees mounts come and go: the current rules
// read the table again, the layout's own stay as they were made.
TEST_F(LinuxSafety, CurrentRulesFollowTheMountsMadeSinceTheStart) {
  // The line for the root file system is in both tables, so the single difference between them is
  // the mount that appears later.
  const std::string top = "37 35 98:0 / / rw - ext4 /dev/x rw\n";
  test::writeText(dir / "mountinfo", top);
  // The layout keeps the path of the table as well as its first reading: currentSafety() is handed
  // just the home and still finds the right file.
  const HomeLayout layout = HomeLayout::linuxDesktop(home(), environmentOf({}), dir / "mountinfo");
  test::makeFile(home() / "Remote/x");
  EXPECT_TRUE(isSafeToRemove(home() / "Remote/x", home(), layout.currentSafety(home())));
  // A piece of the home's own device, /etc, now shows up at Remote. The device number is the same,
  // so comparing devices wouldn't notice it; the new reading of the table has to.
  test::writeText(dir / "mountinfo",
                  top + "40 35 98:0 /etc " + (home() / "Remote").string() + " rw - ext4 /dev/x rw\n");
  // Exactly one entry: the mount at / lies outside the home and isn't listed as guarded.
  EXPECT_THAT(layout.currentSafety(home()).guardedMounts, ElementsAre(home() / "Remote"));
  EXPECT_FALSE(isSafeToRemove(home() / "Remote/x", home(), layout.currentSafety(home())));
  // The rules stored in the layout still hold the state from its making. Code that runs for long
  // must ask currentSafety() again before it removes something, not reuse this field.
  EXPECT_TRUE(layout.safety.guardedMounts.empty());
  EXPECT_TRUE(HomeLayout::macos().currentSafety(home()).guardedMounts.empty());
}

// A tmpfs at ~/Downloads is the user's: its items may go to its own trash,
// whose folders are the Trash's alone.
TEST_F(LinuxSafety, AVolumeInTheHomeIsOpenButNotItsTrashFolders) {
  test::MountedTmpfs tmpfs(home() / "Downloads");
  // Mounting needs rights that many build machines don't grant, so the test is skipped there
  // instead of failing.
  if (!tmpfs.mounted()) GTEST_SKIP() << "mounting is not permitted here";
  // Made after the mount, since the volume has to be in the live mount table when the layout reads
  // it.
  const HomeLayout layout = HomeLayout::linuxDesktop(home(), environmentOf({}));
  // The volume's own trash folder carries the user's number: for user 1000 it is .Trash-1000.
  const std::string own = ".Trash-" + std::to_string(::getuid());
  test::makeFile(home() / "Downloads" / own / "info/old.deb.trashinfo");
  test::makeFile(home() / "Downloads" / own / "files/old.deb");
  test::makeFile(home() / "Downloads/.Trash/x");
  test::makeFile(home() / "Downloads/tool.deb");
  // In the volume's trash, an item in files may go for good, but the folders around it and the
  // .trashinfo records may not. Removing a record alone would leave its item without the path it
  // came from.
  const std::pair<std::string, bool> cases[] = {
      {"Downloads", false},
      {"Downloads/tool.deb", true},
      {"Downloads/" + own, false},
      {"Downloads/" + own + "/info/old.deb.trashinfo", false},
      {"Downloads/" + own + "/files", false},
      {"Downloads/" + own + "/files/old.deb", true},
      {"Downloads/.Trash/x", false},
  };
  for (const auto& [relative, expected] : cases) {
    EXPECT_EQ(isSafeToRemove(home() / relative, home(), layout.safety), expected) << relative;
  }
  // A file system missing from the table is not known to be the user's.
  const HomeLayout unknown = HomeLayout::linuxDesktop(home(), environmentOf({}), "/nonexistent");
  EXPECT_FALSE(isSafeToRemove(home() / "Downloads/tool.deb", home(), unknown.safety));
}

TEST_F(LinuxSafety, OnlyTheListedFilesDirectlyInTheHome) {
  // Both calls create regular files, and the lines further down depend on them being there.
  EXPECT_TRUE(allowed(".xsession-errors"));
  EXPECT_TRUE(allowed(".xsession-errors.old"));
  // The macOS layout lists none.
  EXPECT_FALSE(isSafeToRemove(home() / ".xsession-errors", home()));
  EXPECT_FALSE(allowed(".bashrc"));
  // Starts with a listed name but is longer, so the whole file name has to match.
  EXPECT_FALSE(allowed(".xsession-errors.older"));
  // The real file moves aside and a link takes its name. The target exists, so allowed() creates
  // nothing and the refusal is due to the link.
  fs::rename(home() / ".xsession-errors", home() / "elsewhere");
  fs::create_symlink(home() / "elsewhere", home() / ".xsession-errors");
  EXPECT_FALSE(allowed(".xsession-errors"));
  // The name has to be freed before a folder can take it. A listed name covers a regular file, not
  // a folder that happens to be called the same.
  fs::remove(home() / ".xsession-errors.old");
  fs::create_directory(home() / ".xsession-errors.old");
  EXPECT_FALSE(allowed(".xsession-errors.old"));
}

TEST_F(LinuxSafety, NothingOnAnotherDevice) {
  test::MountedTmpfs tmpfs(home() / ".cache/portal");
  if (!tmpfs.mounted()) GTEST_SKIP() << "mounting is not permitted here";
  // Without a readable table no mount is known, so the comparison of device numbers has to refuse
  // the tmpfs by itself.
  const HomeLayout layout = HomeLayout::linuxDesktop(home(), environmentOf({}), "/nonexistent");
  test::makeFile(home() / ".cache/portal/x");
  test::makeFile(home() / ".cache/other/x");
  // The mount point already carries the number of the mounted file system, so it is refused along
  // with its contents, while .cache/other on the home's device may go.
  EXPECT_FALSE(isSafeToRemove(home() / ".cache/portal", home(), layout.safety));
  EXPECT_FALSE(isSafeToRemove(home() / ".cache/portal/x", home(), layout.safety));
  EXPECT_TRUE(isSafeToRemove(home() / ".cache/other/x", home(), layout.safety));
  // The macOS rules stay as they were: no device test.
  EXPECT_TRUE(isSafeToRemove(home() / ".cache/portal/x", home()));
}

}  // namespace
}  // namespace tidemark
