// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/screens/onboarding/onboarding_pages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/app_model.h"
#include "model/category_text.h"
#include "model/settings_links.h"
#include "ui/kit/style.h"
#include "ui/kit/symbols.h"
#include "ui/kit/system_settings.h"
#include "ui/kit/ui_text.h"
#include "ui/screens/cleaning/robot_cleaning_animation.h"
#include "ui/screens/onboarding/onboarding_rows.h"

namespace tidemark {
namespace {

constexpr int kRobotSize = 210;
constexpr int kShieldSize = 56;

QLabel* centredText(const QString& text, style::TextStyle textStyle, bool bold, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  // QLabel's default format guesses whether a text is rich text. Plain text shows it literally,
  // even if it contains something that looks like markup.
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignHCenter);
  label->setWordWrap(true);
  style::setTextStyle(label, textStyle, bold);
  return label;
}

QPushButton* largeButton(const QString& text, const char* name, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QLatin1String(name));
  style::makeLarge(button);
  return button;
}

// A leading-aligned column of rows, itself centred on its page.
QWidget* column(int spacing, int margin, QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* layout = new QVBoxLayout(box);
  layout->setSpacing(spacing);
  // The margin applies above and below only. With none at the sides, the box is as wide as its
  // rows need and the page can centre it exactly.
  layout->setContentsMargins(0, margin, 0, margin);
  return box;
}

QVBoxLayout* pageLayout(QWidget* page, int spacing) {
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(spacing);
  return layout;
}

}  // namespace

WelcomePage::WelcomePage(const PlatformTexts& texts, bool reduceMotion, QWidget* parent)
    : QWidget(parent), continue_(largeButton(Tidemark::tr("Continue"), "continueButton", this)) {
  setObjectName(QStringLiteral("welcomePage"));
  auto* layout = pageLayout(this, 24);
  auto* robot = new RobotCleaningAnimation(reduceMotion, this);
  robot->setFixedSize(kRobotSize, kRobotSize + RobotCleaningFrame::kShadowBelow);
  layout->addWidget(robot, 0, Qt::AlignHCenter);
  layout->addWidget(
      centredText(Tidemark::tr("Welcome to %1").arg(appDisplayName()), style::TextStyle::largeTitle, true, this));
  auto* promise = centredText(Tidemark::tr(texts.promise), style::TextStyle::title3, false, this);
  style::setSecondary(promise);
  layout->addWidget(promise);

  QWidget* features = column(14, 8, this);
  features->layout()->addWidget(
      makeFeatureRow(QStringLiteral("magnifyingglass"), Tidemark::tr("Finds files you no longer need."), features));
  features->layout()->addWidget(makeFeatureRow(QStringLiteral("arrow.uturn.backward"),
                                               Tidemark::tr("Everything goes to the Trash first, so you can undo."),
                                               features));
  features->layout()->addWidget(makeFeatureRow(QStringLiteral("lock"), Tidemark::tr(texts.filesStayHere), features));
  layout->addWidget(features, 0, Qt::AlignHCenter);

  style::makeProminent(continue_);
  layout->addWidget(continue_, 0, Qt::AlignHCenter);
  connect(continue_, &QPushButton::clicked, this, &WelcomePage::continued);
}

AccessPage::AccessPage(AppModel& model, QWidget* parent) : QWidget(parent), model_(model), shield_(new QLabel(this)) {
  setObjectName(QStringLiteral("accessPage"));
  shield_->setObjectName(QStringLiteral("accessShield"));
  auto* layout = pageLayout(this, 20);
  layout->addWidget(shield_, 0, Qt::AlignHCenter);
  layout->addWidget(centredText(Tidemark::tr("Allow access to your files"), style::TextStyle::title, true, this));
  auto* why =
      centredText(Tidemark::tr("To check folders like Mail and the Trash, macOS asks you to give %1 “Full Disk "
                               "Access”. The app only measures file sizes and never sends anything off your Mac.")
                      .arg(appDisplayName()),
                  style::TextStyle::body, false, this);
  style::setSecondary(why);
  layout->addWidget(why);
  steps_ = makeSteps();
  granted_ = makeGranted();
  layout->addWidget(steps_, 0, Qt::AlignHCenter);
  layout->addWidget(granted_, 0, Qt::AlignHCenter);
  layout->addWidget(makeButtons(), 0, Qt::AlignHCenter);
  connect(&model_, &AppModel::hasFullDiskAccessChanged, this, &AccessPage::showAccess);
  showAccess();
}

QWidget* AccessPage::makeSteps() {
  QWidget* steps = column(12, 4, this);
  steps->setObjectName(QStringLiteral("accessSteps"));
  const QString texts[] = {
      Tidemark::tr("Click “Open System Settings” below."),
      Tidemark::tr("Turn on the switch next to %1.").arg(appDisplayName()),
      Tidemark::tr("Come back here. If macOS asks, reopen the app."),
  };
  for (int i = 0; i < 3; ++i) steps->layout()->addWidget(makeStepRow(i + 1, texts[i], steps));
  return steps;
}

QWidget* AccessPage::makeGranted() {
  auto* granted = new QWidget(this);
  granted->setObjectName(QStringLiteral("accessGranted"));
  auto* layout = new QHBoxLayout(granted);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(6);
  const QColor green = style::colour(style::Colour::green, palette());
  auto* icon = new QLabel(granted);
  setSymbol(icon, QStringLiteral("checkmark.circle.fill"), green, 15);
  auto* text = new QLabel(Tidemark::tr("Access granted"), granted);
  style::setTextStyle(text, style::TextStyle::headline);
  style::setForeground(text, style::Colour::green);
  layout->addWidget(icon);
  layout->addWidget(text);
  return granted;
}

QWidget* AccessPage::makeButtons() {
  auto* row = new QWidget(this);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(12);
  openSettings_ = largeButton(Tidemark::tr("Open System Settings"), "openSystemSettingsButton", row);
  finish_ = largeButton(QString(), "finishButton", row);
  style::makeProminent(finish_);
  layout->addWidget(openSettings_);
  layout->addWidget(finish_);
  connect(openSettings_, &QPushButton::clicked, this,
          [] { openSystemSettings(QLatin1String(kFullDiskAccessSettingsLink)); });
  connect(finish_, &QPushButton::clicked, this, &AccessPage::finished);
  return row;
}

void AccessPage::showAccess() {
  const bool access = model_.hasFullDiskAccess();
  if (access) {
    setSymbol(shield_, QStringLiteral("checkmark.shield.fill"), style::colour(style::Colour::green, palette()),
              kShieldSize);
  } else {
    setSymbol(shield_, QStringLiteral("lock.shield"), style::colour(style::Colour::accent, palette()), kShieldSize);
  }
  granted_->setVisible(access);
  steps_->setVisible(!access);
  openSettings_->setVisible(!access);
  finish_->setText(access ? Tidemark::tr("Continue") : Tidemark::tr("Continue without access"));
}

}  // namespace tidemark
