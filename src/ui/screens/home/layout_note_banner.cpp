// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/screens/home/layout_note_banner.h"

#include <QLabel>
#include <QPushButton>

#include "model/stored_settings.h"
#include "ui/kit/ui_text.h"

namespace tidemark {
namespace {
constexpr double kFillOpacity = 0.1;

QPushButton* makeButton(const char* objectName, const QString& text) {
  auto* button = new QPushButton(text);
  button->setObjectName(QString::fromLatin1(objectName));
  return button;
}
}  // namespace

LayoutNoteBanner::LayoutNoteBanner(StoredSettings& settings, const LayoutChoice& inUse, QWidget* parent)
    : HomePanel({QStringLiteral("info.circle"), style::Colour::accent, Surface::filled, kFillOpacity}, QString(),
                QString(), makeButton("useMacosLayoutButton", Tidemark::tr("Use macOS Layout")), parent),
      settings_(settings),
      inUse_(inUse),
      useMacos_(static_cast<QPushButton*>(button())) {
  setObjectName(QStringLiteral("layoutNoteBanner"));
  QPushButton* keepLinux = makeButton("keepLinuxLayoutButton", Tidemark::tr("Keep Linux Layout"));
  addButton(keepLinux);
  // Tab follows the buttons as they are shown, left to right.
  setTabOrder(keepLinux, useMacos_);
  connect(useMacos_, &QPushButton::clicked, this, [this] { settings_.setHomeLayout(LayoutKind::macosHome); });
  connect(keepLinux, &QPushButton::clicked, this, [this] { settings_.setHomeLayout(LayoutKind::linuxHome); });
  connect(&settings_, &StoredSettings::homeLayoutChanged, this, &LayoutNoteBanner::showAnswer);
  showAnswer();
}

bool LayoutNoteBanner::isWanted() const {
  return inUse_.homeLooksLikeMacos && settings_.homeLayout() != LayoutKind::linuxHome;
}

// The layout is chosen at start, so the macOS one waits for the next.
void LayoutNoteBanner::showAnswer() {
  const bool waiting = settings_.homeLayout() == LayoutKind::macosHome;
  if (waiting) {
    setTitle(Tidemark::tr("The macOS layout applies from the next start"));
    messageLabel()->setText(
        Tidemark::tr("Until %1 starts again, this home is read as a Linux home.").arg(appDisplayName()));
  } else {
    setTitle(Tidemark::tr("This looks like a macOS home"));
    messageLabel()->setText(Tidemark::tr("It has a Library folder and no XDG folders. %1 reads it as a Linux home; the "
                                         "macOS layout looks in ~/Library and uses ~/.Trash.")
                                .arg(appDisplayName()));
  }
  useMacos_->setVisible(!waiting);
  emit wantedChanged();
}

}  // namespace tidemark
