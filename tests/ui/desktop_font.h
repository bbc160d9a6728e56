// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QFont>

namespace tidemark::test {

// The desktop's font at another size for the life of this object, as a user
// who picked a larger or smaller system font has it.
class DesktopFont {
 public:
  explicit DesktopFont(double points) : saved_(QApplication::font()) {
    QFont font = saved_;
    font.setPointSizeF(points);
    QApplication::setFont(font);
  }
  ~DesktopFont() { QApplication::setFont(saved_); }
  DesktopFont(const DesktopFont&) = delete;
  DesktopFont& operator=(const DesktopFont&) = delete;

 private:
  QFont saved_;
};

}  // namespace tidemark::test
