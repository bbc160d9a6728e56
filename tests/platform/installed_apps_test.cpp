// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/apps/installed_apps.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "support/fake_environment.h"
#include "support/temp_home.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;
using ::testing::UnorderedElementsAre;

// Checks how installed applications are found: desktop launchers, Flatpaks, Debian packages and
// AppImages. Each test builds a small folder tree or package database in a temporary folder and
// compares what the search returns. One helper writes the text of a minimal launcher, to which a
// test adds the keys it needs; another reduces entries to their file ids, in the order found, so
// that results compare as plain lists. Environment variables are passed in as a table, so the real
// ones play no part.
std::string launcher(const std::string& name, const std::string& extra = "") {
  return "[Desktop Entry]\nType=Application\nName=" + name + "\n" + extra;
}

std::vector<std::string> ids(const std::vector<DesktopEntry>& entries) {
  std::vector<std::string> result;
  for (const auto& entry : entries) result.push_back(entry.fileId);
  return result;
}

TEST(InstalledApps, DataFoldersFollowTheEnvironment) {
  using test::environmentOf;
  const auto defaults = ElementsAre("/home/u/.local/share", "/usr/local/share", "/usr/share");
  EXPECT_THAT(launcherDataFolders("/home/u", environmentOf({})), defaults);
  // A variable that is set but empty counts as unset.
  EXPECT_THAT(launcherDataFolders("/home/u", environmentOf({{"XDG_DATA_HOME", ""}, {"XDG_DATA_DIRS", ""}})), defaults);
  // "/a:relative::/b/" has four parts; the relative and the empty one are dropped, and "/b/" keeps
  // its trailing slash. The data home comes first.
  EXPECT_THAT(
      launcherDataFolders(
          "/home/u",
          environmentOf({{"HOME", "/home/u"}, {"XDG_DATA_HOME", "/data"}, {"XDG_DATA_DIRS", "/a:relative::/b/"}})),
      ElementsAre("/data", "/a", "/b/"));
  // A relative data home is ignored; so is one meant for another home.
  EXPECT_THAT(
      launcherDataFolders("/home/u",
                          environmentOf({{"HOME", "/home/u"}, {"XDG_DATA_HOME", "relative"}, {"XDG_DATA_DIRS", "/a"}})),
      ElementsAre("/home/u/.local/share", "/a"));
  // HOME names /root while the launchers of /home/u are asked for, so /data is not used.
  EXPECT_THAT(launcherDataFolders("/home/u", environmentOf({{"HOME", "/root"}, {"XDG_DATA_HOME", "/data"}})), defaults);
}

TEST(InstalledApps, EarlierFoldersWinAndHiddenDeletesTheId) {
  test::TempDir dir;
  const fs::path user = dir / "user", system = dir / "system";
  test::writeText(user / "applications/editor.desktop", launcher("User Editor"));
  test::writeText(system / "applications/editor.desktop", launcher("System Editor"));
  // The hidden launcher takes the id although it is not listed itself, so the system's
  // viewer.desktop must not appear in its place.
  test::writeText(user / "applications/viewer.desktop", launcher("Viewer", "Hidden=true\n"));
  test::writeText(system / "applications/viewer.desktop", launcher("System Viewer"));
  // A launcher in a subfolder gets the folder in its id: kde4/okular.desktop becomes
  // kde4-okular.desktop.
  test::writeText(system / "applications/kde4/okular.desktop", launcher("Okular"));
  // Dropped for its type, as the next one is for its file name, though its text is a valid
  // launcher.
  test::writeText(system / "applications/site.desktop", "[Desktop Entry]\nType=Link\nName=Site\n");
  test::writeText(system / "applications/notes.txt", launcher("Not a launcher"));
  // A Flatpak export is a link to the app's own copy.
  test::writeText(dir / "flatpak/org.x.Paint.desktop", launcher("Paint"));
  test::makeLink(system / "applications/org.x.Paint.desktop", dir / "flatpak/org.x.Paint.desktop");
  // A linked folder is never entered.
  test::makeLink(system / "applications/loop", system / "applications");

  const auto launchers = installedLaunchers({user, system}, "");
  EXPECT_THAT(ids(launchers), ElementsAre("editor.desktop", "kde4-okular.desktop", "org.x.Paint.desktop"));
  EXPECT_EQ(launchers[0].name, "User Editor");
  // The file is the user's copy, which shows that the whole entry came from the earlier folder,
  // not just its name.
  EXPECT_EQ(launchers[0].file, user / "applications/editor.desktop");
}

TEST(InstalledApps, FlatpaksOfTheUserThenTheSystem) {
  test::TempDir dir;
  fs::create_directories(dir / "home/.local/share/flatpak/app/org.x.Paint/current");
  fs::create_directories(dir / "system/app/org.y.Mail");
  // Only folders below "app" are Flatpaks; this file must not be listed.
  test::writeText(dir / "system/app/stray-file", "");
  EXPECT_THAT(installedFlatpaks(dir / "home", dir / "system"),
              ElementsAre(InstalledFlatpak{"org.x.Paint", true, dir / "home/.local/share/flatpak/app/org.x.Paint"},
                          InstalledFlatpak{"org.y.Mail", false, dir / "system/app/org.y.Mail"}));
  EXPECT_THAT(installedFlatpaks(dir / "nowhere", dir / "nowhere"), IsEmpty());

  // `exported` matches because its file id is the app id plus ".desktop", and `named` through its
  // flatpakId. `other` merely begins with the app id, which is not enough.
  DesktopEntry exported, named, other;
  exported.fileId = "org.x.Paint.desktop";
  named.fileId = "paint-extra.desktop";
  named.flatpakId = "org.x.Paint";
  other.fileId = "org.x.Paint.Plugin.desktop";
  EXPECT_THAT(ids(flatpakLaunchers("org.x.Paint", {exported, named, other})),
              ElementsAre("org.x.Paint.desktop", "paint-extra.desktop"));
}

TEST(InstalledApps, DebianPackagesAndTheirFiles) {
  test::TempDir root;
  // The last word of the status decides: "installed" and "half-configured" count, "config-files"
  // and "not-installed" do not. "halfway" is last in the file but second in the result, which is
  // sorted by name.
  test::writeText(root / "var/lib/dpkg/status",
                  "Package: gedit\nStatus: install ok installed\nArchitecture: amd64\n\n"
                  "Package: libfoo1\nStatus: install ok installed\nMulti-Arch: same\n\n"
                  "Package: oldapp\nStatus: deinstall ok config-files\n\n"
                  "Package: gone\nStatus: purge ok not-installed\n\n"
                  "Package: halfway\nStatus: install reinstreq half-configured\n");
  EXPECT_THAT(installedDebianPackages(root.path()), ElementsAre("gedit", "halfway", "libfoo1"));
  EXPECT_THAT(installedDebianPackages(root / "nowhere"), IsEmpty());

  test::writeText(root / "var/lib/dpkg/info/gedit.list",
                  "/.\n/usr\n/usr/bin/gedit\n/usr/share/applications/org.gnome.Gedit.desktop\n");
  // Only .list files tell who owns a path, so /usr/bin/other ends up without an owner and is
  // missing from the result.
  test::writeText(root / "var/lib/dpkg/info/gedit.md5sums", "/usr/bin/other\n");
  // The architecture is part of this list's file name but not of the reported package, which is
  // plain libfoo1.
  test::writeText(root / "var/lib/dpkg/info/libfoo1:amd64.list", "/usr\n/usr/lib/libfoo.so.1\n");
  // The result is keyed by the paths as they were asked for: "/usr//bin/gedit/" matches
  // /usr/bin/gedit but keeps its own spelling. A folder such as /usr can have several owners.
  const auto owners = debianPackagesOwning(
      root.path(), {"/usr/share/applications/org.gnome.Gedit.desktop", "/usr//bin/gedit/", "/usr", "/usr/bin/other"});
  EXPECT_THAT(owners, UnorderedElementsAre(
                          Pair(fs::path("/usr/share/applications/org.gnome.Gedit.desktop"), ElementsAre("gedit")),
                          Pair(fs::path("/usr//bin/gedit/"), ElementsAre("gedit")),
                          Pair(fs::path("/usr"), ElementsAre("gedit", "libfoo1"))));
}

TEST(InstalledApps, AppImagesAndTheirLaunchers) {
  test::TempDir dir;
  const fs::path app = dir / "Apps/Tool-1.0-x86_64.AppImage";
  test::writeText(app, "elf");
  // Without the executable bit the file would be refused, as plain.AppImage is below.
  fs::permissions(app, fs::perms::owner_exec, fs::perm_options::add);
  test::writeText(dir / "lower.appimage", "elf");
  fs::permissions(dir / "lower.appimage", fs::perms::owner_exec, fs::perm_options::add);
  test::writeText(dir / "plain.AppImage", "not executable");
  // The target qualifies, so this is refused only for being a link.
  test::makeLink(dir / "link.AppImage", app);
  fs::create_directories(dir / "folder.AppImage");
  EXPECT_TRUE(isAppImage(app));
  EXPECT_TRUE(isAppImage(dir / "lower.appimage"));
  for (const char* name : {"plain.AppImage", "link.AppImage", "folder.AppImage", "missing.AppImage"}) {
    EXPECT_FALSE(isAppImage(dir / name)) << name;
  }

  // Runs the text through the real parser, so that the Exec lines are read as in a launcher on
  // disk. The id is set afterwards, because the parser is given only text.
  const auto entry = [](const std::string& id, const std::string& keys) {
    auto parsed = parseDesktopEntry(launcher(id, keys), "");
    parsed->fileId = id;
    return *parsed;
  };
  // The first names the app in a quoted Exec and the second in TryExec, by a path that leads
  // through "..". The last has the right file name but no folder, so it does not identify this
  // app.
  const std::vector<DesktopEntry> launchers = {
      entry("by-exec", "Exec=\"" + app.string() + "\" %U\nX-AppImage-Version=1.0\n"),
      entry("by-tryexec", "Exec=run-it\nTryExec=" + (dir / "Apps/../Apps/Tool-1.0-x86_64.AppImage").string() + "\n"),
      entry("other", "Exec=" + (dir / "Apps/Other.AppImage").string() + "\n"),
      entry("relative", "Exec=Tool-1.0-x86_64.AppImage\n"),
  };
  EXPECT_THAT(ids(appImageLaunchers(app, launchers)), ElementsAre("by-exec", "by-tryexec"));
}

}  // namespace
}  // namespace tidemark
