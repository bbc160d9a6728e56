// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/screens/results/tip_row.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "model/settings_links.h"
#include "ui/kit/list_row.h"
#include "ui/kit/system_settings.h"
#include "ui/kit/ui_text.h"

namespace tidemark {

// Keeps a fixed table of tips and turns one entry at a time into a row widget. The table is built
// on the first call and lives until the program ends, so a reference to it or to a tip in it stays
// valid. Its titles and bodies are only marked for translation here; TipRow looks them up when it
// is constructed.
const std::vector<Tip>& tips() {
  static const std::vector<Tip> list{
      {QStringLiteral("icloud"), QStringLiteral("icloud"), QT_TRANSLATE_NOOP("Tidemark", "tip.icloud.title"),
       QT_TRANSLATE_NOOP("Tidemark", "tip.icloud.body"), true},
      {QStringLiteral("photos"), QStringLiteral("photo.on.rectangle"),
       QT_TRANSLATE_NOOP("Tidemark", "tip.photos.title"), QT_TRANSLATE_NOOP("Tidemark", "tip.photos.body"), true},
      {QStringLiteral("timeMachine"), QStringLiteral("clock.arrow.circlepath"),
       QT_TRANSLATE_NOOP("Tidemark", "tip.timeMachine.title"), QT_TRANSLATE_NOOP("Tidemark", "tip.timeMachine.body"),
       false},
  };
  return list;
}

TipRow::TipRow(const Tip& tip, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("tipRow.") + tip.id);
  const ListRow row =
      makeListRow(this, tip.symbol, style::Colour::secondaryText, Tidemark::tr(tip.title), Tidemark::tr(tip.body));
  // A tip without the flag, such as `timeMachine`, ends here with icon and texts only; `icloud`
  // and `photos` go on to get the button.
  if (!tip.opensStorageSettings) return;
  auto* open = new QPushButton(Tidemark::tr("Open Settings"), this);
  open->setObjectName(QStringLiteral("openSettingsButton"));
  connect(open, &QPushButton::clicked, this, [] { openSystemSettings(QLatin1String(kStorageSettingsLink)); });
  row.layout->addWidget(open, 0, Qt::AlignVCenter);
}

}  // namespace tidemark
