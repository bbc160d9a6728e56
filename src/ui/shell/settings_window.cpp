// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell/settings_window.h"

#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "model/category_text.h"
#include "model/stored_settings.h"
#include "ui/kit/grouped_section.h"
#include "ui/kit/style.h"
#include "ui/kit/ui_text.h"
#include "ui/shell/layout_choice_section.h"

namespace tidemark {
namespace {

// Builds a window of fixed size whose check boxes mirror the stored settings. A click writes to
// StoredSettings; its change signals lead to showSettings, which reads the values back into the
// boxes with their signals blocked, so nothing is written in return. The height follows the
// content: fitHeight runs at the end of construction, when the tray note appears or goes, and
// after layout requests. The welcome guide button stores its request first and then calls back for
// the main window.
constexpr int kWidth = 480;

QCheckBox* toggle(const QString& name, const QString& text) {
  auto* box = new QCheckBox(text);
  box->setObjectName(name);
  return box;
}

}  // namespace

SettingsWindow::SettingsWindow(StoredSettings& settings, std::function<void()> openMainWindow, QWidget* parent,
                               const PlatformTexts& texts, const LayoutChoice& layoutInUse)
    : QWidget(parent, Qt::Window),
      settings_(settings),
      openMainWindow_(std::move(openMainWindow)),
      showIcon_(toggle(QStringLiteral("showMenuBarIconToggle"), Tidemark::tr(texts.showTrayIcon))),
      showFreeSpace_(texts.showFreeSpace
                         ? toggle(QStringLiteral("showFreeSpaceToggle"), Tidemark::tr(texts.showFreeSpace))
                         : nullptr) {
  setObjectName(QStringLiteral("settingsWindow"));
  // The desktop adds the program's name after every window's title.
  setWindowTitle(Tidemark::tr("Settings"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(20, 20, 20, 20);
  layout->setSpacing(18);

  auto* menuBar = new GroupedSection(Tidemark::tr(texts.traySection), this);
  menuBar->addRow(showIcon_);
  // The box is null when the texts carry no label for it, so later uses check for that too.
  if (showFreeSpace_) menuBar->addRow(showFreeSpace_);
  trayNote_ = new QLabel(Tidemark::tr("This desktop has no tray, so the icon can't be shown. %1 keeps running in its "
                                      "window and warns you with a notification when the disk is almost full.")
                             .arg(appDisplayName()));
  trayNote_->setObjectName(QStringLiteral("noTrayNote"));
  trayNote_->setWordWrap(true);
  style::setSecondary(trayNote_);
  trayNote_->hide();
  layout->addWidget(menuBar);
  layout->addWidget(trayNote_);
  layout->addWidget(new LayoutChoiceSection(settings_, layoutInUse, this));

  auto* language = new GroupedSection(Tidemark::tr("Language"), this);
  auto* languageText = new QLabel(Tidemark::tr(texts.languageFollows).arg(appDisplayName()));
  languageText->setObjectName(QStringLiteral("languageText"));
  languageText->setWordWrap(true);
  style::setSecondary(languageText);
  language->addRow(languageText);
  layout->addWidget(language);

  auto* help = new GroupedSection(Tidemark::tr("Help"), this);
  auto* guide = new QPushButton(Tidemark::tr("Show the welcome guide again"));
  guide->setObjectName(QStringLiteral("showWelcomeGuideButton"));
  auto* guideRow = new QWidget;
  auto* guideLayout = new QHBoxLayout(guideRow);
  guideLayout->setContentsMargins(0, 0, 0, 0);
  guideLayout->addWidget(guide);
  guideLayout->addStretch();
  help->addRow(guideRow);
  layout->addWidget(help);

  connect(showIcon_, &QCheckBox::toggled, &settings_, &StoredSettings::setShowMenuBarIcon);
  if (showFreeSpace_) {
    connect(showFreeSpace_, &QCheckBox::toggled, &settings_, &StoredSettings::setShowFreeSpaceInMenuBar);
  }
  connect(guide, &QPushButton::clicked, this, &SettingsWindow::showWelcomeGuideAgain);
  // The icon setting also decides whether the free-space box is enabled, so a change to it,
  // whoever made it, has to refresh both boxes.
  connect(&settings_, &StoredSettings::showMenuBarIconChanged, this, &SettingsWindow::showSettings);
  connect(&settings_, &StoredSettings::showFreeSpaceInMenuBarChanged, this, &SettingsWindow::showSettings);
  showSettings();
  for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
    connect(new QShortcut(keys, this), &QShortcut::activated, this, &QWidget::close);
  }

  // Comes last because the height is worked out from the sections added above.
  fitHeight();
}

// As wide as asked, as high as the content needs.
void SettingsWindow::fitHeight() {
  setFixedWidth(kWidth);
  // Works out the layout at once, so the heights read next include a note just shown or hidden.
  layout()->activate();
  // heightForWidth is -1 when nothing in the layout depends on the width, and then the size hint
  // decides; the wrapped labels make it depend.
  setFixedHeight(heightForWidth(kWidth) > 0 ? heightForWidth(kWidth) : sizeHint().height());
}

// A text that changes inside a section (the layout's note) may need more or
// fewer lines; the window follows once the section's layout has settled.
bool SettingsWindow::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  // Requests that arrive before the timer fires share one fit: three in a row set the flag once
  // and start one timer.
  if (event->type() == QEvent::LayoutRequest && !fitPending_) {
    fitPending_ = true;
    // With the window as context, the call is dropped if the window is deleted first.
    QTimer::singleShot(0, this, [this] {
      fitPending_ = false;
      fitHeight();
    });
  }
  return handled;
}

void SettingsWindow::setTrayMissing(bool missing) {
  // isHidden tells the note's own state even before the window is shown, when isVisible would be
  // false regardless. The note is already right when hidden and missing differ.
  if (trayNote_->isHidden() != missing) return;
  trayNote_->setVisible(missing);
  fitHeight();
}

void SettingsWindow::showSettings() {
  const QSignalBlocker blockIcon(showIcon_);
  showIcon_->setChecked(settings_.showMenuBarIcon());
  if (!showFreeSpace_) return;
  const QSignalBlocker blockFreeSpace(showFreeSpace_);
  showFreeSpace_->setChecked(settings_.showFreeSpaceInMenuBar());
  // Off with the icon, but its own choice is kept for when the icon returns.
  showFreeSpace_->setEnabled(settings_.showMenuBarIcon());
}

void SettingsWindow::showWelcomeGuideAgain() {
  settings_.setHasCompletedOnboarding(false);
  // Milliseconds become seconds with a fraction, 1500 giving 1.5. The time marks a new request
  // even when the flag above was already false.
  settings_.setWelcomeGuideRequestedAt(static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0);
  if (openMainWindow_) openMainWindow_();
}

}  // namespace tidemark
