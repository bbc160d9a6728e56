// SPDX-License-Identifier: GPL-3.0-or-later
#include "software/app_names.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "software/appimage_names.h"

namespace tidemark {
namespace {

using ::testing::ElementsAre;

// Checks how an app's names are gathered and how a file or folder name is matched against them.
// launcher() parses a small desktop entry from a fixed header and the given keys, then sets the
// file id by hand, because the parsed text does not carry it; the keys must parse, since the
// result is dereferenced unchecked. AppNames::of turns that entry, and a package name if given,
// into a list in which each name carries its source, and match() rates a component against the
// list. The later tests draw the same kind of list from an AppImage's file name and its embedded
// launcher.
DesktopEntry launcher(const std::string& fileId, const std::string& keys) {
  auto entry = parseDesktopEntry("[Desktop Entry]\nType=Application\n" + keys, "");
  entry->fileId = fileId;
  return *entry;
}

// The order of the list is part of the expectation: ids first, then the command, window class,
// icon and package. Name and Comment are set in the entry but must add nothing.
TEST(AppNames, NamesComeFromTheLauncherAndPackageOnly) {
  const auto names = AppNames::of(launcher("org.gnome.Gedit.desktop",
                                           "Name=Text Editor\nExec=gedit %U\nStartupWMClass=Gedit-WM\n"
                                           "Icon=org.gnome.Gedit\nComment=Edit text files\n"),
                                  "gedit-pkg");
  // "org.gnome.Gedit" is expected twice, once as the desktop id and once as the icon: the same
  // text is kept under each source, which a match limited to one source relies on.
  EXPECT_THAT(names.all(),
              ElementsAre(AppName{"org.gnome.Gedit", NameSource::desktopId}, AppName{"Gedit", NameSource::idLastPart},
                          AppName{"gedit", NameSource::exec}, AppName{"Gedit-WM", NameSource::wmClass},
                          AppName{"org.gnome.Gedit", NameSource::icon}, AppName{"gedit-pkg", NameSource::package}));

  // A Flatpak launcher runs flatpak, which names no app; an icon path is no name.
  const auto flatpak = AppNames::of(launcher("org.x.Paint.desktop",
                                             "Exec=/usr/bin/flatpak run --branch=stable org.x.Paint\n"
                                             "X-Flatpak=org.x.Paint\nIcon=/opt/paint/icon.png\n"));
  // No exec entry may appear here, or every Flatpak app would answer to "flatpak". The id is again
  // listed once for each source that gives it.
  EXPECT_THAT(flatpak.all(),
              ElementsAre(AppName{"org.x.Paint", NameSource::desktopId}, AppName{"org.x.Paint", NameSource::flatpakId},
                          AppName{"Paint", NameSource::idLastPart}));
}

// A component matches only as a whole, in any letter case, with space, "-" and "_" standing for
// each other one for one. So "Foo Bar" matches "foo_bar", but not "foobar" (no separator),
// "foo.bar" (a dot is not one of them) or "foo--bar" (two for one). The full launcher id rates
// exactId and any other name nameOnly.
TEST(AppNames, WholeNamesOnly) {
  const AppNames gedit = AppNames::of(launcher("org.gnome.Gedit.desktop", "Exec=gedit\n"));
  const AppNames code = AppNames::of(launcher("code.desktop", "Exec=/usr/share/code/code --new\n"));
  const AppNames fooBar = AppNames::of(launcher("org.example.App.desktop", "StartupWMClass=Foo Bar\n"));
  // Case folding has to reach beyond ASCII: "É" in the window class must meet "é" in the folder
  // name.
  const AppNames accented = AppNames::of(launcher("x.desktop", "StartupWMClass=ÉDITEUR\n"));
  // Built straight from a list, so these names do not pass through the launcher reading. None may
  // match even its own text: ".." and "a/b" are not the name of a single folder entry, and an
  // empty name would name nothing.
  const AppNames unsafe = AppNames({{"..", NameSource::exec}, {"a/b", NameSource::wmClass}, {"", NameSource::icon}});
  const struct {
    // A reference, so the rows share the lists built above, which have to outlive the table.
    const AppNames& names;
    const char* component;
    std::optional<NameMatch> match;
  } cases[] = {
      {gedit, "org.gnome.Gedit", NameMatch::exactId},
      {gedit, "ORG.GNOME.GEDIT", NameMatch::exactId},
      {gedit, "gedit", NameMatch::nameOnly},  // the id's last part, and Exec
      {gedit, "org.gnome", std::nullopt},
      {gedit, "gnome", std::nullopt},
      {gedit, "gedit-plugins", std::nullopt},
      {gedit, "org.gnome.Gedit.Devel", std::nullopt},
      {code, "code", NameMatch::exactId},  // the launcher's id, dotted or not
      {code, "code-oss", std::nullopt},
      {code, "vscode", std::nullopt},
      {code, "Code - OSS", std::nullopt},
      {code, "cod", std::nullopt},
      {fooBar, "foo-bar", NameMatch::nameOnly},
      {fooBar, "foo_bar", NameMatch::nameOnly},
      {fooBar, "FOO BAR", NameMatch::nameOnly},
      {fooBar, "foobar", std::nullopt},
      {fooBar, "foo.bar", std::nullopt},
      {fooBar, "foo--bar", std::nullopt},
      {fooBar, "App", NameMatch::nameOnly},
      {fooBar, "org.example.app", NameMatch::exactId},
      {fooBar, "org-example-app", std::nullopt},
      {accented, "éditeur", NameMatch::nameOnly},
      {unsafe, "..", std::nullopt},
      {unsafe, "a/b", std::nullopt},
      {unsafe, "", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.names.match(c.component), c.match) << c.component;
  }
}

// The source argument limits which names are compared, not how a hit is rated. "org.x.Paint" is
// found through the icon, yet it equals the launcher's id and so rates exactId. "paint" is known
// from Exec and from the id's last part, but not from the icon, so it finds nothing.
TEST(AppNames, MatchBySourceStillRatesExactIds) {
  const auto names = AppNames::of(launcher("org.x.Paint.desktop", "Icon=org.x.Paint\nExec=paint\n"));
  EXPECT_EQ(names.match("org.x.Paint", NameSource::icon), NameMatch::exactId);
  EXPECT_EQ(names.match("paint", NameSource::icon), std::nullopt);
  const auto other = AppNames::of(launcher("org.x.Paint.desktop", "Icon=paint-icon\n"));
  EXPECT_EQ(other.match("paint-icon", NameSource::icon), NameMatch::nameOnly);
}

}  // namespace
}  // namespace tidemark

namespace tidemark {
namespace {

// Besides version and architecture, a platform word goes too ("nvim-linux-x86_64" gives "nvim"),
// the extension is known in either case, and a remaining "_" becomes "-" ("LM_Studio" gives
// "LM-Studio"). Digits that belong to the first word stay: "7zip-24" loses only "24".
TEST(AppImageNames, FileNameLosesVersionArchitectureAndExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"Zettel-2.1-x86_64.AppImage", "Zettel"},
      {"Zettel_2.1_amd64.AppImage", "Zettel"},
      {"Obsidian-1.5.3.AppImage", "Obsidian"},
      {"balenaEtcher-1.18.11-x64.AppImage", "balenaEtcher"},
      {"LM_Studio-0.3.5-x86_64.appimage", "LM-Studio"},
      {"nvim-linux-x86_64.appimage", "nvim"},
      {"Zettel-v2.1.AppImage", "Zettel"},
      {"Zettel.AppImage", "Zettel"},
      {"7zip-24.AppImage", "7zip"},
  };
  for (const auto& [file, name] : cases) EXPECT_EQ(appImageBaseName(file), name) << file;
}

// The launcher's names come first and the file name's last, so "Zettel" stands at both ends of the
// list; the duplicate is kept. Without an embedded launcher only the file name is left.
TEST(AppImageNames, OwnLauncherFirstThenFileNameAllNamesOnly) {
  auto embedded = parseDesktopEntry(
      "[Desktop Entry]\nType=Application\nName=Zettel Notes\nStartupWMClass=zettel-app\nX-AppImage-Name=Zettel\n", "");
  EXPECT_THAT(appImageNames("Zettel-2.1-x86_64.AppImage", embedded),
              ElementsAre(AppName{"Zettel", NameSource::appImage}, AppName{"Zettel Notes", NameSource::appImage},
                          AppName{"zettel-app", NameSource::appImage}, AppName{"Zettel", NameSource::appImage}));
  EXPECT_THAT(appImageNames("Zettel-2.1-x86_64.AppImage", std::nullopt),
              ElementsAre(AppName{"Zettel", NameSource::appImage}));
  const AppNames names(appImageNames("Zettel-2.1-x86_64.AppImage", embedded));
  // An AppImage's names include no desktop id, so even a full match rates no higher than nameOnly.
  EXPECT_EQ(names.match("zettel"), NameMatch::nameOnly);
  EXPECT_EQ(names.match("zettel-notes"), NameMatch::nameOnly);
  // The version is taken off the AppImage's file name, not off the component being matched, so a
  // folder that still carries "-2.1" is a different name.
  EXPECT_EQ(names.match("Zettel-2.1"), std::nullopt);
}

}  // namespace
}  // namespace tidemark
