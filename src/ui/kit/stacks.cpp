// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/stacks.h"

#include <QBoxLayout>

namespace tidemark {
namespace {

// Builds a vertical or horizontal box layout through one template. Constructing the layout with
// the widget installs it and gives the widget ownership, so the widget must not have a layout yet.
template <typename Layout>
Layout* stack(QWidget* widget, int padding, int spacing) {
  auto* layout = new Layout(widget);
  layout->setContentsMargins(padding, padding, padding, padding);
  if (spacing >= 0) layout->setSpacing(spacing);
  return layout;
}

}  // namespace

QVBoxLayout* verticalStack(QWidget* widget, int padding, int spacing) {
  return stack<QVBoxLayout>(widget, padding, spacing);
}

QHBoxLayout* horizontalStack(QWidget* widget, int padding, int spacing) {
  return stack<QHBoxLayout>(widget, padding, spacing);
}

}  // namespace tidemark
