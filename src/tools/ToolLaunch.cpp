/*
 * Launch items per tool id live in one process-wide table; a repeated set replaces them, and a
 * take removes them.
 */
#include "tools/ToolLaunch.h"
#include <QHash>

namespace {
QHash<QString, QStringList>& table()
{
    static QHash<QString, QStringList> t;
    return t;
}
}  // namespace

namespace ToolLaunch {
void setArguments(const QString& toolId, const QStringList& items) { table().insert(toolId, items); }
QStringList takeArguments(const QString& toolId) { return table().take(toolId); }
}  // namespace ToolLaunch
