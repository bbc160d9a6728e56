// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace tidemark {

class AppModel;
class HomePanel;

// The card that offers removing an app or a file: by dragging it into the
// window, or through the open panel the model shows.
HomePanel* makeDropZoneCard(AppModel& model, QWidget* parent = nullptr);

// The banner shown while the program lacks Full Disk Access.
HomePanel* makeLimitedModeBanner(QWidget* parent = nullptr);

}  // namespace tidemark
