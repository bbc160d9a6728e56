// tidemark: the desktop program.
#include <QApplication>

#include "model/app_model.h"
#include "model/category_text.h"
#include "model/stored_settings.h"
#include "ui/main_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Closing the last window leaves the event loop running, so the program ends only on an explicit
  // quit.
  app.setQuitOnLastWindowClosed(false);
  tidemark::installTranslations(app);
  app.setApplicationDisplayName(tidemark::appDisplayName());

  // The window's context holds references to both, so they are declared first and outlive it.
  tidemark::AppModel model;
  tidemark::StoredSettings settings;
  tidemark::MainWindow window({model, settings});
  window.show();
  return app.exec();
}
