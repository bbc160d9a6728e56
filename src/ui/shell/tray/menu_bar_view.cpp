// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell/tray/menu_bar_view.h"

#include <QFrame>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "format/byte_count.h"
#include "model/app_model.h"
#include "model/category_text.h"
#include "model/disk_usage.h"
#include "ui/kit/button_ring.h"
#include "ui/kit/command_availability.h"
#include "ui/kit/disk_ring_view.h"
#include "ui/kit/icon_label.h"
#include "ui/kit/symbols.h"
#include "ui/kit/ui_text.h"

namespace tidemark {
namespace {

// Builds the tray panel's widgets once, in the constructor, and from then on rewrites just their
// texts and visibility. showFigures() reads the disk and the Trash total from model_; it runs at
// the end of construction and again on either of two model signals. Showing the panel asks the
// model to refresh, and changed figures come back through those signals. A click emits
// commandChosen() first and then goes out through actions_, with a scan also going to model_.
constexpr int kWidth = 280;
constexpr int kRingSize = 54;
constexpr qreal kRingLine = 7;

QString bytes(std::int64_t count) { return QString::fromStdString(formatByteCount(count)); }

QFrame* divider(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

QToolButton* command(const QString& name, const QString& symbol, const QString& text, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText(text);
  button->setIcon(symbolIcon(symbol, style::colour(style::Colour::secondaryText, parent->palette())));
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  style::makeBorderless(button);
  return button;
}

}  // namespace

MenuBarView::MenuBarView(AppModel& model, ShellActions actions, QWidget* parent)
    : QWidget(parent), model_(model), actions_(std::move(actions)) {
  setObjectName(QStringLiteral("menuBarView"));
  setFixedWidth(kWidth);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->setSpacing(12);

  auto* header = new QHBoxLayout;
  header->setSpacing(14);
  ring_ = new DiskRingView(model.disk(), kRingLine, true, this);
  ring_->setFixedSize(kRingSize, kRingSize);
  header->addWidget(ring_);
  auto* figures = new QVBoxLayout;
  figures->setSpacing(2);
  auto* name = new QLabel(appDisplayName(), this);
  name->setFont(style::font(style::TextStyle::headline));
  available_ = new QLabel(this);
  available_->setObjectName(QStringLiteral("menuBarAvailable"));
  used_ = new QLabel(this);
  used_->setObjectName(QStringLiteral("menuBarUsed"));
  used_->setFont(style::font(style::TextStyle::caption));
  style::setSecondary(used_);
  figures->addWidget(name);
  figures->addWidget(available_);
  figures->addWidget(used_);
  header->addLayout(figures, 1);
  layout->addLayout(header);

  // Starts without a text because the amount is not known yet; showFigures() fills it in. The
  // warning line below has a fixed text, so there only the visibility changes later.
  trashLine_ = new IconLabel(QStringLiteral("trash"), {}, style::TextStyle::callout, this);
  trashLine_->setObjectName(QStringLiteral("menuBarTrash"));
  warningLine_ = new IconLabel(QStringLiteral("exclamationmark.triangle.fill"),
                               Tidemark::tr("Your disk is almost full."), style::TextStyle::callout, this);
  warningLine_->setObjectName(QStringLiteral("menuBarWarning"));
  warningLine_->setColour(style::Colour::orange);
  layout->addWidget(trashLine_);
  layout->addWidget(warningLine_);
  layout->addWidget(divider(this));

  auto* commands = new QVBoxLayout;
  commands->setSpacing(6);
  auto* scan =
      command(QStringLiteral("menuBarScan"), QStringLiteral("magnifyingglass"), Tidemark::tr("Scan Now"), this);
  auto* open = command(QStringLiteral("menuBarOpen"), QStringLiteral("macwindow"),
                       Tidemark::tr("Open %1").arg(appDisplayName()), this);
  auto* settings =
      command(QStringLiteral("menuBarSettings"), QStringLiteral("gearshape"), Tidemark::tr("Settings\u2026"), this);
  for (auto* button : {scan, open, settings}) commands->addWidget(button, 0, Qt::AlignLeft);
  layout->addLayout(commands);
  layout->addWidget(divider(this));
  auto* quit = command(QStringLiteral("menuBarQuit"), QStringLiteral("power"),
                       Tidemark::tr("Quit %1").arg(appDisplayName()), this);
  layout->addWidget(quit, 0, Qt::AlignLeft);

  // Scan is the one command bound to a model property; the other three are added without a
  // condition.
  enableWhile(scan, model_, &AppModel::canScan, &AppModel::canScanChanged);
  // The signal goes out before the action, so a directly connected holder has closed the panel by
  // the time a window opens. The main window is asked for before the scan starts.
  connect(scan, &QToolButton::clicked, this, [this] {
    emit commandChosen();
    actions_.openMainWindow();
    model_.startScan();
  });
  connect(open, &QToolButton::clicked, this, [this] {
    emit commandChosen();
    actions_.openMainWindow();
  });
  connect(settings, &QToolButton::clicked, this, [this] {
    emit commandChosen();
    actions_.openSettings();
  });
  connect(quit, &QToolButton::clicked, this, [this] {
    emit commandChosen();
    actions_.quit();
  });
  // The popup would take the keys: the ring gives them to the commands.
  keys_ = new ButtonRing(this);
  for (auto* button : {scan, open, settings, quit}) keys_->add(button);
  connect(&model_, &AppModel::diskChanged, this, &MenuBarView::showFigures);
  connect(&model_, &AppModel::itemsStillInTrashChanged, this, &MenuBarView::showFigures);
  // Has to come after the widgets are made, since it writes to them through the member pointers.
  // Without this call the panel would show no figures until the model's first change signal.
  showFigures();
}

// Does not rewrite the figures itself: refresh() is asked of the model, and showFigures() follows
// from its signals. The focus is put back on the first command at each showing, wherever it was
// left.
void MenuBarView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  model_.refresh();
  keys_->focusFirst();
}

// Takes all its values from the model afresh, so it can run at any time and after either signal.
void MenuBarView::showFigures() {
  const auto& disk = model_.disk();
  ring_->setDisk(disk);
  // With no disk figures both labels are hidden, and the block below is skipped because it
  // dereferences the optional. The ring is handed the empty value as it is.
  available_->setVisible(disk.has_value());
  used_->setVisible(disk.has_value());
  if (disk) {
    available_->setText(Tidemark::tr("%1 available").arg(bytes(disk->available)));
    // Both values go into one arg() call, which replaces %1 and %2 in a single pass, so the first
    // text is not searched for markers.
    used_->setText(Tidemark::tr("%1 of %2 used").arg(bytes(usedBytes(*disk)), bytes(disk->total)));
  }
  const std::int64_t inTrash = model_.bytesStillInTrash();
  // One byte is enough to show the line, and 0 hides it. The text is set even then, so no old
  // amount is left in the label.
  trashLine_->setVisible(inTrash >= 1);
  trashLine_->setText(Tidemark::tr("%1 is waiting in the Trash").arg(bytes(inTrash)));
  warningLine_->setVisible(isAlmostFull(disk));
}

}  // namespace tidemark
