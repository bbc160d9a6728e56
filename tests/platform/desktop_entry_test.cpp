// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/apps/desktop_entry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/fs/regular_file.h"
#include "support/temp_home.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// Checks how a desktop entry's text becomes a DesktopEntry. Most tests pass literal text and a
// locale to parseDesktopEntry and look at which group and keys count, which translated name wins,
// and how escapes and quotes lead to the program. File ids are derived from paths alone, without
// touching the disk. The last test uses readDesktopEntry on real files, which adds the path and id
// to the parsed entry and reports refusals through an error code.
TEST(DesktopEntry, KeysOfTheDesktopEntryGroupOnly) {
  const auto entry = parseDesktopEntry(
      "# comment\n"
      "[Desktop Entry]\n"
      "Type=Application\n"
      "Name = Text Editor\n"
      "Exec=gedit %U\n"
      "Exec=second-is-ignored\n"
      "TryExec=/usr/bin/gedit\n"
      "Icon=org.gnome.Gedit\n"
      "StartupWMClass=Gedit\n"
      "NoDisplay=true\n"
      "X-Flatpak=org.gnome.Gedit\n"
      "X-SnapInstanceName=gedit_x\n"
      "X-AppImage-Version=1.2\n"
      "[Desktop Action new-window]\n"
      "Name=New Window\n"
      "Exec=other --new\n"
      "Hidden=true\n",
      "");
  ASSERT_TRUE(entry);
  EXPECT_TRUE(entry->isApplication());
  EXPECT_EQ(entry->name, "Text Editor");
  // The first of two equal keys wins, and the field code %U stays in exec; program below is only
  // the command word.
  EXPECT_EQ(entry->exec, "gedit %U");
  EXPECT_EQ(entry->program, "gedit");
  EXPECT_EQ(entry->tryExec, "/usr/bin/gedit");
  EXPECT_EQ(entry->icon, "org.gnome.Gedit");
  EXPECT_EQ(entry->startupWMClass, "Gedit");
  EXPECT_EQ(entry->flatpakId, "org.gnome.Gedit");
  EXPECT_EQ(entry->snapInstanceName, "gedit_x");
  EXPECT_EQ(entry->appImageKeys, (std::map<std::string, std::string>{{"X-AppImage-Version", "1.2"}}));
  EXPECT_TRUE(entry->noDisplay);
  // Hidden=true stands in the action's group, so it must not reach the entry itself.
  EXPECT_FALSE(entry->hidden);

  // Without a [Desktop Entry] group there is no entry, whether the keys stand in another group or
  // in none.
  EXPECT_FALSE(parseDesktopEntry("[Desktop Action x]\nName=A\n", ""));
  EXPECT_FALSE(parseDesktopEntry("Name=A\n", ""));
}

TEST(DesktopEntry, LocalizedNameLookupOrder) {
  // Each value names the form of its key, so a failure shows which step was taken. For sr_ME@latin
  // there is no key with that country, so Name[sr@latin] comes before Name[sr]; the encoding, as
  // in .UTF-8, plays no part.
  const std::string all =
      "[Desktop Entry]\nName=Plain\nName[sr]=lang\nName[sr@latin]=lang@mod\nName[sr_RS]=lang_CC\n"
      "Name[sr_RS@latin]=lang_CC@mod\n";
  const std::string noCountryModifier = "[Desktop Entry]\nName=Plain\nName[sr]=lang\nName[sr@latin]=lang@mod\n";
  const struct {
    // A reference, so the two strings above must outlive the table.
    const std::string& text;
    const char* locale;
    const char* name;
  } cases[] = {
      {all, "sr_RS.UTF-8@latin", "lang_CC@mod"},
      {all, "sr_RS.UTF-8", "lang_CC"},
      {all, "sr_ME@latin", "lang@mod"},
      {all, "sr_ME", "lang"},
      {all, "sr", "lang"},
      {all, "de_DE.UTF-8", "Plain"},
      {all, "C.UTF-8", "Plain"},
      {all, "", "Plain"},
      {noCountryModifier, "sr_RS@latin", "lang@mod"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parseDesktopEntry(c.text, c.locale)->name, c.name) << c.locale;
  }
}

TEST(DesktopEntry, EscapesAndExecQuoting) {
  // Two passes undo the backslashes: four in the file become two by the general escapes, then one
  // by the quoting rules. For env, its options and assignments are skipped to reach the real
  // program. An unclosed quote or an empty Exec gives an empty program.
  const struct {
    const char* line;  // as written in the file
    const char* program;
  } cases[] = {
      // The general escapes come first, so "\s" separates words.
      {R"(Exec=/opt/My\sApp/run --x)", "/opt/My"},
      {R"(Exec="/opt/My App/run" %f)", "/opt/My App/run"},
      {R"(Exec="/opt/a \\"b\\"/run")", R"(/opt/a "b"/run)"},
      {R"(Exec="/opt/back\\\\slash/run")", R"(/opt/back\slash/run)"},
      {R"(Exec=env GDK_BACKEND=x11 -i /usr/bin/tool --flag)", "/usr/bin/tool"},
      {R"(Exec=/usr/bin/env A=1 tool)", "tool"},
      {R"(Exec="/opt/open quote)", ""},
      {R"(Exec=)", ""},
  };
  for (const auto& c : cases) {
    const auto entry = parseDesktopEntry(std::string("[Desktop Entry]\n") + c.line + "\n", "");
    EXPECT_EQ(entry->program, fs::path(c.program)) << c.line;
  }
  // An unknown escape such as \q keeps its backslash.
  EXPECT_EQ(parseDesktopEntry("[Desktop Entry]\nName=a\\tb\\nc\\rd\\\\e\\sf\\qg\n", "")->name, "a\tb\nc\rd\\e f\\qg");
  // execWords does only the second pass: outside quotes a backslash is an ordinary character and
  // the space after it still separates words.
  EXPECT_THAT(*execWords(R"(a "b c" d\ e)"), ElementsAre("a", "b c", "d\\", "e"));
}

TEST(DesktopEntry, FileIdFromThePathBelowApplications) {
  // Folders below the applications folder join the id with dashes, so kde4/okular.desktop becomes
  // kde4-okular.desktop. A file outside the given folder has no id.
  EXPECT_EQ(desktopFileId("/usr/share/applications/kde4/okular.desktop", "/usr/share/applications"),
            "kde4-okular.desktop");
  EXPECT_EQ(desktopFileId("/elsewhere/okular.desktop", "/usr/share/applications"), "");
  // With no folder given, the id starts after the applications folder found in the path, or is the
  // bare file name if there is none.
  EXPECT_EQ(desktopFileId("/home/u/.local/share/applications/a/b/x.desktop"), "a-b-x.desktop");
  EXPECT_EQ(desktopFileId("/home/u/Desktop/x.desktop"), "x.desktop");
  DesktopEntry entry;
  entry.fileId = "org.gnome.Gedit.desktop";
  EXPECT_EQ(entry.appId(), "org.gnome.Gedit");
}

TEST(DesktopEntry, ReadsOnlyRegularFilesOfSensibleSize) {
  test::TempDir dir;
  const fs::path file = dir / "applications/sub/tool.desktop";
  test::writeText(file, "[Desktop Entry]\nType=Application\nName=Tool\n");
  std::error_code error;
  const auto entry = readDesktopEntry(file, "", error);
  ASSERT_TRUE(entry) << error.message();
  EXPECT_EQ(entry->file, file);
  EXPECT_EQ(entry->fileId, "sub-tool.desktop");

  const fs::path link = dir / "applications/link.desktop";
  test::makeLink(link, file);
  // A link is refused by default even though its target is a good entry.
  EXPECT_FALSE(readDesktopEntry(link, "", error));
  EXPECT_EQ(error, notRegularFileError());
  const auto followed = readDesktopEntry(link, "", error, {.followLink = true, .applicationsFolder = {}});
  ASSERT_TRUE(followed);
  // The entry keeps the link's own path and id, not those of sub/tool.desktop, though the content
  // comes from there.
  EXPECT_EQ(followed->file, link);
  EXPECT_EQ(followed->fileId, "link.desktop");

  const fs::path fifo = dir / "fifo.desktop";
  // Nothing ever writes to this pipe, so an ordinary blocking open for reading would hang the
  // test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(readDesktopEntry(fifo, "", error));
  EXPECT_FALSE(readDesktopEntry(dir / "applications", "", error));

  const fs::path huge = dir / "huge.desktop";
  // The text would parse, so its size of just over 2 MiB is the only reason to refuse it.
  test::writeText(huge, "[Desktop Entry]\nName=" + std::string(2 * 1024 * 1024, 'x') + "\n");
  EXPECT_FALSE(readDesktopEntry(huge, "", error));
  EXPECT_EQ(error, std::errc::file_too_large);

  test::writeText(dir / "plain.desktop", "just text\n");
  EXPECT_FALSE(readDesktopEntry(dir / "plain.desktop", "", error));
  // Readable but without the group is reported as an invalid argument, distinct from the errors
  // for the file's kind and size.
  EXPECT_EQ(error, std::errc::invalid_argument);
}

}  // namespace
}  // namespace tidemark
