#pragma once

#include <QWidget>

class QLabel;

namespace tidemark {

// What the main window shows while a cleanup runs: a spinner and one line,
// and a second one once the program waits for the cleanup to quit.
class CleaningView : public QWidget {
  Q_OBJECT

 public:
  explicit CleaningView(QWidget* parent = nullptr);

  // Says that the cleanup is being finished and recorded before the program ends.
  void showQuitting();

 private:
  QLabel* quitting_;
};

}  // namespace tidemark
