// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/screens/home/home_panels.h"

#include <QPushButton>

#include "model/app_model.h"
#include "model/settings_links.h"
#include "ui/kit/command_availability.h"
#include "ui/kit/system_settings.h"
#include "ui/kit/ui_text.h"
#include "ui/screens/home/home_panel.h"

namespace tidemark {
namespace {
// Both values become the alpha of the tint: half strength for thin dashes, much less for a fill
// that covers the whole panel behind its text.
constexpr double kOutlineOpacity = 0.5;
constexpr double kWarningFillOpacity = 0.12;

QPushButton* makeButton(const char* objectName, const QString& text) {
  auto* button = new QPushButton(text);
  button->setObjectName(QString::fromLatin1(objectName));
  return button;
}
}  // namespace

HomePanel* makeDropZoneCard(AppModel& model, QWidget* parent) {
  QPushButton* choose = makeButton("chooseButton", Tidemark::tr("Choose…"));
  auto* card = new HomePanel(
      {QStringLiteral("tray.and.arrow.down"), style::Colour::accent, HomePanel::Surface::dashedOutline,
       kOutlineOpacity},
      Tidemark::tr("Remove an app or a file"),
      Tidemark::tr("Drag it into this window. For apps, the files they left behind are found too."), choose, parent);
  card->setObjectName(QStringLiteral("dropZoneCard"));
  QObject::connect(choose, &QPushButton::clicked, card, [&model] { model.chooseItemsToRemove(); });
  enableWhile(choose, model, &AppModel::canAcceptDrop, &AppModel::canAcceptDropChanged);
  return card;
}

HomePanel* makeLimitedModeBanner(QWidget* parent) {
  QPushButton* grant = makeButton("grantAccessButton", Tidemark::tr("Grant Access"));
  auto* banner = new HomePanel(
      {QStringLiteral("lock.shield"), style::Colour::orange, HomePanel::Surface::filled, kWarningFillOpacity},
      Tidemark::tr("Limited mode"), Tidemark::tr("Some folders can't be checked without Full Disk Access."), grant,
      parent);
  banner->setObjectName(QStringLiteral("limitedModeBanner"));
  QObject::connect(grant, &QPushButton::clicked, banner,
                   [] { openSystemSettings(QString::fromLatin1(kFullDiskAccessSettingsLink)); });
  return banner;
}

}  // namespace tidemark
