// SPDX-License-Identifier: GPL-3.0-or-later
#include "removal/launchers/linux_leftovers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/temp_home.h"

namespace tidemark {

// Stands outside the unnamed namespace on purpose: argument-dependent lookup searches the
// namespace of LinuxLeftover and does not follow into an unnamed one.
void PrintTo(const LinuxLeftover& l, std::ostream* os) { *os << l.url << (l.isNameMatchOnly ? " by name" : " by id"); }

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The app being removed: its launcher, and what else it may be.
ClaimsExclusion selfOf(const DesktopEntry& app, std::optional<InstalledFlatpak> flatpak = std::nullopt,
                       std::set<std::string> packages = {}, std::set<fs::path> executables = {}) {
  ClaimsExclusion self;
  self.launcherFiles = {app.file};
  // The id has to be copied before the next line moves the whole optional away.
  if (flatpak) self.flatpakAppId = flatpak->id;
  self.flatpak = std::move(flatpak);
  self.packages = std::move(packages);
  self.executables = std::move(executables);
  return self;
}

// Parses the text from memory, so the file need not exist. The path and the id, which the text
// does not hold, are filled in afterwards. The result is dereferenced directly, so keys must form
// an entry the parser accepts.
DesktopEntry launcher(const fs::path& file, const std::string& keys) {
  auto entry = parseDesktopEntry("[Desktop Entry]\nType=Application\n" + keys, "");
  entry->file = file;
  entry->fileId = file.filename().string();
  return *entry;
}

class LinuxLeftovers : public ::testing::Test {
 protected:
  // Creates the folder and returns its full path, so one call can set up the disk and state the
  // expectation at once. file() does the same for files.
  fs::path folder(const std::string& relative) {
    fs::create_directories(home / relative);
    return home / relative;
  }
  fs::path file(const std::string& relative) {
    test::writeText(home / relative, "x");
    return home / relative;
  }
  // Builds the claims index anew from software on each call, so a test can change what is
  // installed between two searches. The default self excludes nothing.
  std::vector<LinuxLeftover> find(const DesktopEntry& app, const ClaimsExclusion& self = {}) const {
    return findLinuxLeftovers(home.path(), AppNames::of(app), ClaimsIndex::build(software, self));
  }

  test::TempDir home;
  InstalledSoftware software;
  const DesktopEntry gedit = launcher("/usr/share/applications/org.gnome.Gedit.desktop",
                                      "Exec=gedit %U\nIcon=org.gnome.Gedit\nStartupWMClass=Gedit-Window\n");
};

TEST_F(LinuxLeftovers, EveryPlaceInOrderWithHowItMatched) {
  // Building this list also creates the files. True marks a match by name, such as gedit from Exec
  // or Gedit-Window from StartupWMClass, and false a match by id. The id ignores case, so
  // org.gnome.gedit counts as org.gnome.Gedit.
  const std::vector<LinuxLeftover> expected = {
      {folder(".config/gedit"), true},
      {folder(".config/org.gnome.Gedit"), false},
      {folder(".local/share/gedit"), true},
      {folder(".cache/Gedit-Window"), true},
      {folder(".local/state/org.gnome.gedit"), false},
      {folder(".gedit"), true},
      {folder(".var/app/org.gnome.Gedit"), false},
      {file(".config/autostart/org.gnome.Gedit.desktop"), false},
      {file(".config/systemd/user/gedit.service"), true},
      {file(".local/share/icons/hicolor/48x48/apps/org.gnome.Gedit.png"), false},
      {file(".local/share/icons/hicolor/scalable/apps/org.gnome.Gedit.svg"), false},
      {file(".local/share/mime/packages/org.gnome.Gedit.xml"), false},
  };
  // Near misses: prefixes, substrings, a name where only the id counts, the
  // wrong suffix, an icon by another name, a grandchild.
  folder(".config/gedit-plugins");
  folder(".config/org.gnome");
  folder(".local/share/gnome-gedit");
  file(".geditrc");
  folder(".var/app/gedit");
  file(".config/autostart/gedit.desktop.bak");
  file(".config/systemd/user/gedit.timer");
  file(".local/share/icons/hicolor/48x48/apps/gedit.png");
  file(".local/share/icons/hicolor/48x48/org.gnome.Gedit.png");
  folder(".config/other/gedit");
  // Comparing whole vectors checks the order too, and fails if even one of the near misses is
  // offered.
  EXPECT_EQ(find(gedit), expected);
}

TEST_F(LinuxLeftovers, WhatAnotherInstalledAppClaimsIsNotOffered) {
  const DesktopEntry writer = launcher("/usr/share/applications/libreoffice-writer.desktop",
                                       "Exec=libreoffice --writer %U\nIcon=libreoffice-writer\n");
  const DesktopEntry calc = launcher("/usr/share/applications/libreoffice-calc.desktop",
                                     "Exec=libreoffice --calc %U\nIcon=libreoffice-calc\n");
  // Both launchers run libreoffice, so both claim this folder by name. The icon below bears only
  // the id of Writer.
  const fs::path shared = folder(".config/libreoffice");
  const fs::path own = file(".local/share/icons/hicolor/48x48/apps/libreoffice-writer.png");
  software.launchers = {writer, calc};
  // Writer is itself in the list of installed launchers. Excluding its launcher file removes its
  // own claims, which would otherwise keep its icon from being offered.
  const ClaimsExclusion self = selfOf(writer);
  // The icon bears the launcher's own id: an exact match.
  EXPECT_THAT(find(writer, self), ElementsAre(LinuxLeftover{own, false}));
  // With Calc gone too, the shared folder is Writer's alone.
  software.launchers = {writer};
  EXPECT_THAT(find(writer, self), ElementsAre(LinuxLeftover{shared, true}, LinuxLeftover{own, false}));
}

TEST_F(LinuxLeftovers, ClaimsOfFlatpaksPackagesAndProcesses) {
  const DesktopEntry paint = launcher("/home/u/.local/share/flatpak/exports/share/applications/org.x.Paint.desktop",
                                      "Exec=/usr/bin/flatpak run org.x.Paint\nX-Flatpak=org.x.Paint\n");
  const fs::path data = folder(".var/app/org.x.Paint");
  // No key names "paint" alone, and the Exec command is flatpak itself. The name comes from the
  // last part of org.x.Paint with case ignored, so this is a name match, while the data folder
  // matches the full id.
  const fs::path cache = folder(".cache/paint");
  const InstalledFlatpak user{"org.x.Paint", true, "/u/app/org.x.Paint"};
  const InstalledFlatpak system{"org.x.Paint", false, "/var/lib/flatpak/app/org.x.Paint"};
  const ClaimsExclusion self = selfOf(paint, user);

  software.flatpaks = {user};
  // The process carries the Flatpak id held in self, so it makes no claim, although its executable
  // is called paint.
  software.processes = {{1, 1, "/app/bin/paint", false, "org.x.Paint"}};  // the app itself
  EXPECT_THAT(find(paint, self), ElementsAre(LinuxLeftover{cache, true}, LinuxLeftover{data, false}));

  // Both copies share the id and differ in scope and path. Excluding the user's copy must not
  // exclude the system's, whose claims cover the data by id and the cache by name.
  software.flatpaks = {user, system};  // the system's copy still uses both
  EXPECT_THAT(find(paint, self), IsEmpty());

  software.flatpaks = {user};
  // A package called paint claims the cache by name. The data folder bears the full id, which the
  // package does not have, so it is still offered.
  software.debianPackages = {"paint"};
  EXPECT_THAT(find(paint, self), ElementsAre(LinuxLeftover{data, false}));
  EXPECT_THAT(find(paint, selfOf(paint, user, {"paint"})),
              ElementsAre(LinuxLeftover{cache, true}, LinuxLeftover{data, false}));

  software.debianPackages = {};
  // This process has no Flatpak id, so the file name of its executable makes the claim: Paint
  // covers .cache/paint with case ignored.
  software.processes = {{2, 1, "/opt/other/Paint", false, std::nullopt}};
  EXPECT_THAT(find(paint, self), ElementsAre(LinuxLeftover{data, false}));
  // The excluded path takes a detour through "..", yet equals /opt/other/Paint once normalised.
  // The comparison therefore cannot be one of plain text.
  EXPECT_THAT(find(paint, selfOf(paint, user, {}, {"/opt/other/../other/Paint"})),
              ElementsAre(LinuxLeftover{cache, true}, LinuxLeftover{data, false}));
}

TEST_F(LinuxLeftovers, SharedFoldersAreNeverOffered) {
  for (const char* name : {".config/dconf", ".config/pulse", ".config/gtk-3.0", ".local/share/Trash",
                           ".local/share/keyrings", ".local/share/applications", ".local/share/flatpak",
                           ".config/systemd", ".local/share/icons", ".local/share/fonts", ".cache/fontconfig"}) {
    folder(name);
  }
  file(".config/mimeapps.list");
  // Apps whose names happen to be shared ones, or the home's own folders.
  const DesktopEntry unlucky = launcher("/a/dconf.desktop", "Exec=pulse\nStartupWMClass=gtk_3.0\nIcon=TRASH\n");
  // TRASH differs from Trash only in case and gtk_3.0 from gtk-3.0 only in its separator, and
  // neither leads to an offer.
  EXPECT_THAT(find(unlucky), IsEmpty());
  const DesktopEntry homeNames = launcher("/a/config.desktop", "Exec=local\nStartupWMClass=ssh\nIcon=mimeapps.list\n");
  // A name can also match a hidden folder right in the home, as .gedit does above. So ssh would
  // reach .ssh, and config and local would reach .config and .local, if these were not held back.
  fs::create_directories(home / ".ssh");
  EXPECT_THAT(find(homeNames), IsEmpty());
  // The whole name is compared, with case ignored. A name that merely begins with a shared one is
  // not shared.
  EXPECT_TRUE(isSharedName("Fonts"));
  EXPECT_FALSE(isSharedName("fonts-extra"));
}

TEST_F(LinuxLeftovers, LinksAreNeitherOfferedNorEntered) {
  test::TempDir outside;
  fs::create_directories(outside / "gedit");
  fs::create_directories(outside / "cache/gedit");
  test::writeText(outside / "icons/apps/org.gnome.Gedit.png", "x");
  // Here the match itself is a link. The next link replaces a whole search place and the last one
  // an icon size folder, so each level of the walk has to stop at links.
  test::makeLink(home / ".config/gedit", outside / "gedit");
  test::makeLink(home / ".cache", outside / "cache");
  fs::create_directories(home / ".local/share/icons/hicolor");
  test::makeLink(home / ".local/share/icons/hicolor/48x48", outside / "icons");
  const fs::path real = folder(".local/share/gedit");
  // The real folder shows that the search did run, so the missing entries are due to the links.
  EXPECT_THAT(find(gedit), ElementsAre(LinuxLeftover{real, true}));
}

}  // namespace
}  // namespace tidemark
