// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/signal_route.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>

namespace tidemark {
namespace {

// One pair for the whole process: a handler may only touch what is set up
// before it runs.
int signalPipe[2] = {-1, -1};

// Only async-signal-safe work here: the signal's number into the pipe.
void onSignalHandler(int signal) {
  // A signal can land between a system call and the check of its errno, so the interrupted code
  // must find errno as it left it.
  const int saved = errno;
  const auto byte = static_cast<unsigned char>(signal);
  [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
  errno = saved;
}

// Opened once and then reused by later routes. Non-blocking at both ends: with a full buffer the
// handler's write fails and that signal is dropped, rather than the handler hanging.
bool openSignalPipe() {
  return signalPipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) == 0;
}

}  // namespace

SignalRoute::SignalRoute(std::vector<int> signalNumbers, std::function<void(int signal)> onSignal, QObject* parent)
    : QObject(parent), signals_(std::move(signalNumbers)) {
  // Without the pair no handler is installed: the signals keep their present effect, and replaced_
  // stays empty, so the destructor restores nothing.
  if (!openSignalPipe()) return;
  notifier_ = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [onSignal = std::move(onSignal)] {
    unsigned char bytes[16];
    ssize_t n = 0;
    // Reads until the socket is empty, when read returns -1. SIGINT and SIGTERM waiting together
    // arrive as bytes 2 and 15, and onSignal runs for each in turn.
    while ((n = ::read(signalPipe[0], bytes, sizeof bytes)) > 0) {
      for (ssize_t i = 0; i < n; ++i) onSignal(bytes[i]);
    }
  });
  struct sigaction action {};
  action.sa_handler = onSignalHandler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  replaced_.resize(signals_.size());
  // Done last, so the pair and its notifier exist before a signal can reach the handler.
  for (std::size_t i = 0; i < signals_.size(); ++i) ::sigaction(signals_[i], &action, &replaced_[i]);
}

SignalRoute::~SignalRoute() {
  for (std::size_t i = 0; i < replaced_.size(); ++i) ::sigaction(signals_[i], &replaced_[i], nullptr);
}

void routeQuitSignals(std::function<void()> quit) {
  // Owned by the application object, which deletes the route with its other children.
  new SignalRoute(
      {SIGTERM, SIGINT, SIGHUP}, [quit = std::move(quit)](int) { quit(); }, QCoreApplication::instance());
}

}  // namespace tidemark
