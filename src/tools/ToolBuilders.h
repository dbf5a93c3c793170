#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// Creates a tool's screen (the tool page takes ownership).
using ToolBuilder = std::function<QWidget*()>;

// The builder table: exactly one entry per catalogue id. A null builder means
// the tool's own screen does not exist yet (the tool page shows a placeholder).
const QHash<QString, ToolBuilder>& toolBuilders();

// Ids registered with TOVIK_TOOL, sorted; each must be a catalogue id.
QStringList registeredToolIds();

// Registers a tool's screen: one line at the end of the screen's .cpp, e.g.
//   TOVIK_TOOL(json_formatter, JsonFormatterTool)
// The build collects these lines from src/tools into the builder table (see
// cmake/GenerateRegistry.cmake), so adding a tool touches no shared file. The
// table references the function defined here, which also keeps the screen's
// object file in the link although tovik_app is a static library.
#define TOVIK_TOOL(id, Class)          \
    QWidget* tovikBuildTool_##id();    \
    QWidget* tovikBuildTool_##id() { return new Class; }
