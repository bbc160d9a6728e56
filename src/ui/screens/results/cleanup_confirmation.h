// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QMessageBox;
class QWidget;

namespace tidemark {

class AppModel;

// Asks before the selection is cleaned: "Clean Up" (Return) starts the
// cleanup, "Cancel" (Escape) only closes. When everything selected is
// deleted for good it asks that instead, with Cancel the default. Opened over `parent`'s window; it
// deletes itself when closed.
QMessageBox* openCleanupConfirmation(AppModel& model, QWidget* parent);

}  // namespace tidemark
