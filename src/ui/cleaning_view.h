#pragma once

#include <QWidget>

namespace tidemark {

// What the main window shows while a cleanup runs: a spinner and one line.
class CleaningView : public QWidget {
  Q_OBJECT

 public:
  explicit CleaningView(QWidget* parent = nullptr);
};

}  // namespace tidemark
