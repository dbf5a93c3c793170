#pragma once
#include "class/ToolDefinition.h"
#include <QDateTime>
#include <QList>
#include <functional>

// Greetings by local hour and the recently used tools, shared by the welcome
// page and the catalogue banner.
namespace Greeting {
QString welcome(int hour);  // "早上好", "夜深了，注意休息", ...
QString emoji(int hour);
QString banner(int hour);   // short form for the catalogue banner
// The welcome title: greeting, one blank, emoji.
QString welcomeTitle(int hour);

// The clock the pages read; tests replace it.
QDateTime now();
void setClock(std::function<QDateTime()> clock);
}  // namespace Greeting

// recentToolIds in stored order mapped to registry definitions; unknown ids are
// skipped and do not count toward the limit.
QList<ToolDefinition> recentTools(int limit);
