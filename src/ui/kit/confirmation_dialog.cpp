// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/confirmation_dialog.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>

#include "ui/kit/style.h"
#include "ui/kit/ui_text.h"

namespace tidemark {
namespace {

constexpr int kBoxWidth = 420;
// What a title bar spends besides the title: its buttons, icon and padding.
constexpr int kTitleBarExtra = 160;
// A message that long wraps to about this many lines at the widest.
constexpr int kMessageLines = 5;

// Wide enough for a few even lines of the message and the whole title as
// the window manager shows it (with the program's name after it), and no
// wider than the screen.
int boxWidth(const QMessageBox& box, const QString& title, const QString& message) {
  const QFontMetrics text(box.font());
  const QFontMetrics bold(QApplication::font("QMdiSubWindowTitleBar"));
  const QString shownTitle = title + QStringLiteral(" \u2014 ") + QGuiApplication::applicationDisplayName();
  const int base = style::scaled(kBoxWidth);
  int width = qMax(base, qMax(bold.horizontalAdvance(shownTitle), text.horizontalAdvance(shownTitle)) + kTitleBarExtra);
  width = qMax(width, qMin(text.horizontalAdvance(message) / kMessageLines, base * 3 / 2));
  const QScreen* screen = box.screen();
  return screen ? qMin(width, screen->availableGeometry().width()) : width;
}

// The message box sizes itself from its layout's least width; a spacer
// across the grid sets that width.
void setLeastWidth(QMessageBox* box, int width) {
  auto* grid = qobject_cast<QGridLayout*>(box->layout());
  if (!grid) return;
  grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                grid->columnCount());
}

}  // namespace

QMessageBox* askToConfirm(QWidget* parent, const QString& title, const QString& message, const QString& action,
                          ConfirmationKind kind, std::function<void()> confirmed) {
  auto* box = new QMessageBox(parent);
  box->setObjectName(QStringLiteral("confirmationDialog"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::WindowModal);
  box->setWindowTitle(title);
  box->setText(title);
  box->setInformativeText(message);

  const bool destructive = kind == ConfirmationKind::destructive;
  QPushButton* act = box->addButton(action, destructive ? QMessageBox::DestructiveRole : QMessageBox::AcceptRole);
  act->setObjectName(QStringLiteral("confirmButton"));
  QPushButton* cancel = box->addButton(Tidemark::tr("Cancel"), QMessageBox::RejectRole);
  cancel->setObjectName(QStringLiteral("cancelButton"));
  box->setEscapeButton(cancel);
  box->setDefaultButton(destructive ? cancel : act);

  setLeastWidth(box, boxWidth(*box, title, message));

  QObject::connect(box, &QMessageBox::buttonClicked, box, [act, confirmed = std::move(confirmed)](QAbstractButton* b) {
    if (b == act && confirmed) confirmed();
  });
  box->open();
  return box;
}

}  // namespace tidemark
