#pragma once
#include <QHash>
#include <QString>
#include <functional>

class QWidget;

// Creates a tool's screen (the tool page takes ownership).
using ToolBuilder = std::function<QWidget*()>;
// The builder table: exactly one entry per catalogue id.
const QHash<QString, ToolBuilder>& toolBuilders();
