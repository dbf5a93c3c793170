#pragma once
#include <functional>

// SIGTERM, SIGINT and SIGHUP (kill, Ctrl+C, a closed terminal) call `quit` on
// the event loop instead of ending the process on the spot, so quitting
// tidies up as the tray's "退出" does (the widget process is stopped too).
// Unix only; elsewhere it does nothing. Call once.
void installQuitSignals(std::function<void()> quit);
