#pragma once
#include <QString>
#include <QStringList>

// Items given on the command line after "--open-tool ID" (files or addresses
// a file manager's "open with" passes). The screen of that tool takes them
// once when it opens.
namespace ToolLaunch {
void setArguments(const QString& toolId, const QStringList& items);
QStringList takeArguments(const QString& toolId);
}  // namespace ToolLaunch
