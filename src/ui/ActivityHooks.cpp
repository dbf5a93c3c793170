/*
 * Routes info messages and tool-open events to two callbacks stored in globals by setSinks. When a
 * callback is empty, the event is logged in the tovik.activity category instead.
 */
#include "ui/ActivityHooks.h"
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcActivity, "tovik.activity")

namespace {
ActivityHooks::InfoSink g_info;
ActivityHooks::ToolOpenSink g_toolOpen;
}  // namespace

namespace ActivityHooks {
// Each call replaces both sinks; passing empty functions returns both events to logging.
void setSinks(InfoSink info, ToolOpenSink toolOpen)
{
    g_info = std::move(info);
    g_toolOpen = std::move(toolOpen);
}

void info(const QString& message, const QString& source)
{
    if (g_info) g_info(message, source);
    else qCInfo(lcActivity) << source << message;
}

void toolOpen(const QString& id, const QString& name)
{
    if (g_toolOpen) g_toolOpen(id, name);
    else qCInfo(lcActivity) << "tool open" << id << name;
}
}  // namespace ActivityHooks
