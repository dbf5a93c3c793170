#include "service/TaskbarWidgetService.h"
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcTaskbarWidget, "tovik.taskbarwidget")

TaskbarWidgetService& TaskbarWidgetService::instance()
{
    static TaskbarWidgetService* service = new TaskbarWidgetService();  // lives until the process ends
    return *service;
}

void TaskbarWidgetService::syncWithSettings(bool forceRestart)
{
    qCDebug(lcTaskbarWidget) << "sync requested, forced restart:" << forceRestart;
    calls_.append({Call::Kind::sync, forceRestart});
}

void TaskbarWidgetService::shutdown()
{
    qCDebug(lcTaskbarWidget) << "shutdown requested";
    calls_.append({Call::Kind::shutdown, false});
}
