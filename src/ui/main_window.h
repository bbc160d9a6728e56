#pragma once

#include <QMainWindow>

#include "ui/screen_factory.h"

namespace tidemark {

class ContentView;

// The one main window: titled with the program's name, never smaller than
// its content allows.
class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(ScreenContext context, QWidget* parent = nullptr);

  ContentView* content() const { return content_; }
  // Shows, un-minimises and raises the window.
  void bringForward();

 private:
  ContentView* content_;
};

}  // namespace tidemark
