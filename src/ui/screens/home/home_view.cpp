// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/screens/home/home_view.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "model/app_model.h"
#include "model/disk_usage.h"
#include "ui/kit/command_availability.h"
#include "ui/kit/default_action.h"
#include "ui/kit/disk_ring_view.h"
#include "ui/kit/follow_up_view.h"
#include "ui/kit/icon_label.h"
#include "ui/kit/scrolling_middle.h"
#include "ui/kit/style.h"
#include "ui/kit/ui_text.h"
#include "ui/screens/home/home_panel.h"
#include "ui/screens/home/home_panels.h"
#include "ui/screens/home/layout_note_banner.h"
#include "ui/screens/home/trash_reminder_banner.h"

namespace tidemark {
namespace {
constexpr int kSpacing = 24;
constexpr int kPadding = 32;
constexpr int kRingSize = 210;
constexpr qreal kRingLineWidth = 22;
constexpr int kScanMinimumWidth = 180;
constexpr int kScanMinimumHeight = 36;

// Starts without text; the caller fills it in, once for the promise and on each disk change for
// the usage line.
QLabel* makeCentredLabel(const char* objectName, style::TextStyle textStyle, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(objectName));
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  style::setTextStyle(label, textStyle);
  style::setSecondary(label);
  return label;
}

// Why something cannot be done here, in red with a warning sign.
QWidget* makeProblemLabel(const char* objectName, const QString& text, QWidget* parent) {
  auto* label = new IconLabel(QStringLiteral("exclamationmark.triangle.fill"), text, style::TextStyle::body, parent);
  label->setObjectName(QString::fromLatin1(objectName));
  label->setColour(style::Colour::red);
  return label;
}

QPushButton* makeScanButton(QWidget* parent) {
  auto* button = new QPushButton(Tidemark::tr("Scan"), parent);
  button->setObjectName(QStringLiteral("scanButton"));
  button->setFont(style::font(style::TextStyle::title2, true));
  style::makeProminent(button);
  style::makeLarge(button);
  button->setMinimumSize(kScanMinimumWidth, kScanMinimumHeight);
  return button;
}
}  // namespace

HomeView::HomeView(AppModel& model, bool reduceMotion, StoredSettings* settings, QWidget* parent)
    : QWidget(parent),
      model_(model),
      ring_(new DiskRingView(model.disk(), kRingLineWidth, false, this)),
      usage_(makeCentredLabel("usageLabel", style::TextStyle::title3, this)),
      scan_(makeScanButton(this)),
      trashRemoval_(new FollowUpView(true, this)),
      trashReminder_(new TrashReminderBanner(model, this)),
      limitedMode_(makeLimitedModeBanner(this)) {
  setObjectName(QStringLiteral("homeView"));
  trashRemoval_->setObjectName(QStringLiteral("trashRemovalResult"));
  ring_->setFixedSize(kRingSize, kRingSize);
  ring_->setAnimated(!reduceMotion);
  QLabel* promise = makeCentredLabel("promiseLabel", style::TextStyle::callout, this);
  promise->setText(Tidemark::tr("Scanning only looks. Nothing is removed without your approval."));

  // Everything scrolls on a screen too short for the ring and the panels.
  auto* page = new QWidget(this);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(new ScrollingMiddle(page, this));
  auto* layout = new QVBoxLayout(page);
  layout->setSpacing(kSpacing);
  layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
  // Nothing can be scanned or removed here: say why, above everything else.
  if (const QString problem = model_.homeProblemText(); !problem.isEmpty()) {
    const QString text =
        problem + u' ' +
        Tidemark::tr("Nothing can be scanned or removed until %1 is started with a home folder it can use.")
            .arg(appDisplayName());
    layout->addWidget(makeProblemLabel("homeProblem", text, this));
  }
  // A scan would find nothing and call the home tidy.
  if (const QString problem = model_.catalogueProblemText(); !problem.isEmpty()) {
    const QString text = problem + u' ' +
                         Tidemark::tr(
                             "Nothing can be scanned until it is repaired; installing %1 again puts back the "
                             "catalogue it came with.")
                             .arg(appDisplayName());
    layout->addWidget(makeProblemLabel("catalogueProblem", text, this));
  }
  layout->addStretch(1);
  layout->addWidget(ring_, 0, Qt::AlignHCenter);
  layout->addWidget(usage_);
  layout->addWidget(scan_, 0, Qt::AlignHCenter);
  layout->addWidget(promise);
  layout->addStretch(1);
  if (settings) {
    layoutNote_ = new LayoutNoteBanner(*settings, model_.layoutChoice(), this);
    layout->addWidget(layoutNote_);
    connect(layoutNote_, &LayoutNoteBanner::wantedChanged, this, &HomeView::showLayoutNote);
    showLayoutNote();
  }
  layout->addWidget(trashRemoval_);
  layout->addWidget(trashReminder_);
  layout->addWidget(makeDropZoneCard(model, this));
  layout->addWidget(limitedMode_);

  // Return starts a scan unless another button has the focus.
  setDefaultAction(this, scan_);
  connect(scan_, &QPushButton::clicked, &model_, &AppModel::startScan);
  enableWhile(scan_, model_, &AppModel::canScan, &AppModel::canScanChanged);
  connect(&model_, &AppModel::diskChanged, this, &HomeView::showDisk);
  connect(&model_, &AppModel::itemsStillInTrashChanged, this, &HomeView::showTrashReminder);
  connect(&model_, &AppModel::reminderRemovalChanged, this, &HomeView::showTrashRemoval);
  connect(&model_, &AppModel::hasFullDiskAccessChanged, this, &HomeView::showAccess);
  showDisk();
  showTrashReminder();
  showTrashRemoval();
  showAccess();
}

// Coming back to this screen shows current figures and a current reminder.
void HomeView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Spontaneous show events come from the window system, for example when a minimised window is
  // restored. Only a show made by the program itself triggers a refresh.
  if (!event->spontaneous()) model_.refresh();
}

void HomeView::showDisk() {
  const auto& disk = model_.disk();
  ring_->setDisk(disk);
  usage_->setVisible(disk.has_value());
  if (!disk) return;
  usage_->setText(
      Tidemark::tr("%1 of %2 used")
          .arg(byteCountText(usedBytes(*disk), model_.layout()), byteCountText(disk->total, model_.layout())));
}

// A panel that goes while it has the focus (its button did what it offered)
// sends the focus to the screen's start, not on to the next button, which
// the key that pressed would press next.
void HomeView::showPanel(QWidget* panel, bool shown) {
  const QWidget* focus = QApplication::focusWidget();
  const bool hadFocus = focus && panel->isAncestorOf(focus);
  panel->setVisible(shown);
  if (!shown && hadFocus) focusScreen(this);
}

void HomeView::showTrashReminder() { showPanel(trashReminder_, model_.bytesStillInTrash() >= 1); }

void HomeView::showLayoutNote() { showPanel(layoutNote_, layoutNote_->isWanted()); }

void HomeView::showTrashRemoval() {
  const auto& removal = model_.reminderRemoval();
  trashRemoval_->setVisible(removal.has_value());
  if (removal) trashRemoval_->present(*removal, model_.layout());
}

// Where no such permission exists there is nothing to grant.
void HomeView::showAccess() {
  // Shown only when the platform asks for the permission and it has not been granted; either
  // condition failing hides it.
  limitedMode_->setVisible(model_.layout().asksFullDiskAccess && !model_.hasFullDiskAccess());
}

}  // namespace tidemark
