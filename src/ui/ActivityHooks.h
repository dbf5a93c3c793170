#pragma once
#include <QString>
#include <functional>

// Where the shell's user-visible activity goes (app start, navigation, tool
// openings). The activity log connects its sink at start-up; until then, and
// in processes without the log, entries go to the developer console.
namespace ActivityHooks {
using InfoSink = std::function<void(const QString& message, const QString& source)>;
using ToolOpenSink = std::function<void(const QString& id, const QString& name)>;
void setSinks(InfoSink info, ToolOpenSink toolOpen);
void info(const QString& message, const QString& source);
void toolOpen(const QString& id, const QString& name);
}  // namespace ActivityHooks
