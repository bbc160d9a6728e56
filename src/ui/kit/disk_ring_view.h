// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <optional>

#include "platform/fs/disk_space.h"
#include "ui/kit/style.h"

class QLabel;
class QVariantAnimation;

namespace tidemark {

class BusyIndicator;

// How full the disk is, as a ring: a faint track, an arc of the used part
// from the top clockwise, and in the middle the percentage (compact) or the
// available space. Without disk figures the middle shows a spinner.
class DiskRingView : public QWidget {
  Q_OBJECT

 public:
  DiskRingView(std::optional<DiskSpace> disk, qreal lineWidth, bool isCompact, QWidget* parent = nullptr);

  void setDisk(const std::optional<DiskSpace>& disk);
  const std::optional<DiskSpace>& disk() const { return disk_; }
  // Changes of the arc ease over 0.8 s unless turned off (reduced motion).
  void setAnimated(bool on) { animated_ = on; }

  // The used fraction the arc heads for, and the one drawn right now.
  double fraction() const { return fraction_; }
  double shownFraction() const { return shown_; }
  // The arc's colour for a used fraction: accent, orange from 0.75, red from 0.9.
  static style::Colour arcColour(double fraction);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Tells a screen reader what the ring shows.
  void describe();
  void buildCentre();
  void updateCentre();
  void fitAvailable();

  std::optional<DiskSpace> disk_;
  qreal lineWidth_;
  bool isCompact_;
  bool animated_ = true;
  double fraction_ = 0;
  double shown_ = 0;
  QVariantAnimation* animation_;
  BusyIndicator* spinner_ = nullptr;
  QLabel* percent_ = nullptr;
  QLabel* available_ = nullptr;
  QLabel* availableCaption_ = nullptr;
};

}  // namespace tidemark
