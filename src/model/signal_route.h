// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <csignal>
#include <functional>
#include <vector>

class QSocketNotifier;

namespace tidemark {

// Turns signals into calls of `onSignal(signal)` on the thread of the event
// loop, so a signal ends work the way the program's own commands do rather
// than killing it midway. While the route lives it owns the signals'
// handlers; destroying it gives back the handlers it replaced.
class SignalRoute : public QObject {
 public:
  SignalRoute(std::vector<int> signalNumbers, std::function<void(int signal)> onSignal, QObject* parent = nullptr);
  ~SignalRoute() override;
  SignalRoute(const SignalRoute&) = delete;
  SignalRoute& operator=(const SignalRoute&) = delete;

 private:
  std::vector<int> signals_;
  std::vector<struct sigaction> replaced_;
  QSocketNotifier* notifier_ = nullptr;
};

// Routes SIGTERM, SIGINT and SIGHUP (the session ending, Ctrl+C) to `quit`
// for as long as the application runs, so they end the program the way its
// Quit command does. Call once, after the application object exists.
void routeQuitSignals(std::function<void()> quit);

}  // namespace tidemark
