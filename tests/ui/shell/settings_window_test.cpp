// SPDX-License-Identifier: GPL-3.0-or-later
// The settings window names the status icon as the desktop does and offers
// only the choices that do something there.
#include <QCheckBox>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "model/stored_settings.h"
#include "ui/shell/settings_window.h"

namespace tidemark {
namespace {

// Builds the settings window once with the macOS texts and once with the Linux ones and compares
// the words it shows. This helper gathers the text of all labels and check boxes, so that a test
// can ask both whether a phrase is there and whether it is nowhere.
QStringList labelTexts(const QWidget& window) {
  QStringList texts;
  for (const auto* label : window.findChildren<QLabel*>()) texts << label->text();
  for (const auto* box : window.findChildren<QCheckBox*>()) texts << box->text();
  return texts;
}

TEST(SettingsWindow, TrayWordsAndChoicesFollowTheLayout) {
  struct Case {
    const char* name;
    PlatformTexts texts;
    const char* section;
    const char* showIcon;
    bool offersFreeSpace;
  };
  const Case cases[] = {
      {"macOS", HomeLayout::macosTexts(), "Menu Bar", "Show icon in the menu bar", true},
      {"Linux", HomeLayout::linuxTexts(), "Tray", "Show icon in the tray", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    // Each case gets its own settings file in a new folder, so nothing set in one carries over to
    // the next.
    StoredSettings settings(dir.filePath(QStringLiteral("settings.ini")));
    SettingsWindow window(settings, {}, nullptr, c.texts);
    const QStringList texts = labelTexts(window);
    EXPECT_TRUE(texts.contains(QString::fromUtf8(c.section))) << texts.join(QLatin1Char('|')).toStdString();
    auto* showIcon = window.findChild<QCheckBox*>(QStringLiteral("showMenuBarIconToggle"));
    ASSERT_TRUE(showIcon);
    EXPECT_EQ(showIcon->text(), QString::fromUtf8(c.showIcon));
    // A choice that does not apply is not built at all, rather than hidden, so the lookup must
    // give null.
    EXPECT_EQ(window.findChild<QCheckBox*>(QStringLiteral("showFreeSpaceToggle")) != nullptr, c.offersFreeSpace);
    if (c.offersFreeSpace) continue;
    // Reached only for Linux: no label or check box may mention a menu bar, however it is
    // capitalised.
    for (const QString& text : texts) EXPECT_FALSE(text.contains(QStringLiteral("menu bar"), Qt::CaseInsensitive));
    // Following a change made elsewhere works without the missing choice.
    settings.setShowMenuBarIcon(false);
    // The settings are changed directly, not through the window, and the box must follow.
    EXPECT_FALSE(showIcon->isChecked());
  }
}

}  // namespace
}  // namespace tidemark
