#pragma once
#include <functional>

class QWidget;

// Runs fn once on the UI thread, right after the first frame in which the
// widget was painted has gone to the window system (the event loop's next
// turn after that paint; a zero timer started at show time would run before
// it). Screens start slow engines from here so that opening them never waits
// for the engine. Nothing runs if the widget is destroyed first.
void afterFirstFrame(QWidget* widget, std::function<void()> fn);
