// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QVariantAnimation;

namespace tidemark {

// The indeterminate progress spinner: twelve spokes fading round a circle.
// It animates only while visible.
class BusyIndicator : public QWidget {
  Q_OBJECT

 public:
  explicit BusyIndicator(int size, QWidget* parent = nullptr);

  QSize sizeHint() const override { return {size_, size_}; }
  bool isAnimating() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  int size_;
  int step_ = 0;
  QVariantAnimation* animation_;
};

}  // namespace tidemark
