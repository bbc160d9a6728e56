#pragma once

#include <functional>

namespace tidemark {

// Turns SIGTERM, SIGINT and SIGHUP (the session ending, Ctrl+C) into a call of
// `quit` on the GUI thread, so they end the program the way its Quit command
// does. Call once, after the application object exists.
void routeQuitSignals(std::function<void()> quit);

}  // namespace tidemark
