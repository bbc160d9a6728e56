#pragma once

class QMessageBox;
class QWidget;

namespace tidemark {

class AppModel;

// Asks before the selection is cleaned: "Clean Up" (Return) starts the
// cleanup, "Cancel" (Escape) only closes. Opened over `parent`'s window; it
// deletes itself when closed.
QMessageBox* openCleanupConfirmation(AppModel& model, QWidget* parent);

}  // namespace tidemark
