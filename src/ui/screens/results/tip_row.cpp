#include "ui/screens/results/tip_row.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>

#include "model/app_model.h"
#include "ui/kit/list_row.h"
#include "ui/kit/ui_text.h"

namespace tidemark {
namespace {

// "tip.<id>.<kind>"; a missing translation shows the key itself.
QString tipText(const Tip& tip, const char* kind) {
  const QByteArray key = QStringLiteral("tip.%1.%2").arg(tip.id, QLatin1String(kind)).toUtf8();
  return QCoreApplication::translate(kTextContext, key.constData());
}

}  // namespace

const std::vector<Tip>& tips() {
  static const std::vector<Tip> list{
      {QStringLiteral("icloud"), QStringLiteral("icloud"), true},
      {QStringLiteral("photos"), QStringLiteral("photo.on.rectangle"), true},
      {QStringLiteral("timeMachine"), QStringLiteral("clock.arrow.circlepath"), false},
  };
  return list;
}

TipRow::TipRow(const Tip& tip, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("tipRow.") + tip.id);
  const ListRow row =
      makeListRow(this, tip.symbol, style::Colour::secondaryText, tipText(tip, "title"), tipText(tip, "body"));
  if (!tip.opensStorageSettings) return;
  auto* open = new QPushButton(uiText("Open Settings"), this);
  open->setObjectName(QStringLiteral("openSettingsButton"));
  connect(open, &QPushButton::clicked, this, [] { AppModel::openSystemSettings(QLatin1String(kStorageSettingsLink)); });
  row.layout->addWidget(open, 0, Qt::AlignVCenter);
}

}  // namespace tidemark
