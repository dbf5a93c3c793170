/*
 * Picks greeting texts by mapping an hour to one of five slots. Each slot indexes three parallel
 * five-entry tables, and a replaceable clock supplies the current time. It also resolves stored
 * recent tool ids against the registry.
 */
#include "ui/pages/Greeting.h"
#include "controller/SettingsController.h"
#include "controller/ToolRegistry.h"

namespace {
std::function<QDateTime()> g_clock;
// Hours 0–5 give slot 0, 6–11 give 1, 12–13 give 2, 14–17 give 3, and anything else gives 4; for
// example, 13 gives 2. Negative hours also land in slot 0.
int slot(int hour)
{
    if (hour < 6) return 0;
    if (hour < 12) return 1;
    if (hour < 14) return 2;
    if (hour < 18) return 3;
    return 4;
}
}  // namespace

namespace Greeting {
QString welcome(int hour)
{
    static const char* texts[] = {"夜深了，注意休息", "早上好", "中午好", "下午好", "晚上好"};
    return QString::fromUtf8(texts[slot(hour)]);
}

QString emoji(int hour)
{
    static const char* texts[] = {"🌙", "☀️", "🌤️", "⛅", "🌆"};
    return QString::fromUtf8(texts[slot(hour)]);
}

QString banner(int hour)
{
    static const char* texts[] = {"夜深了", "早上好", "中午好", "下午好", "晚上好"};
    return QString::fromUtf8(texts[slot(hour)]);
}

QString welcomeTitle(int hour) { return welcome(hour) + u' ' + emoji(hour); }

// With no clock set, the system local time is used.
QDateTime now() { return g_clock ? g_clock() : QDateTime::currentDateTime(); }
void setClock(std::function<QDateTime()> clock) { g_clock = std::move(clock); }
}  // namespace Greeting

QList<ToolDefinition> recentTools(int limit)
{
    QList<ToolDefinition> out;
    const ToolRegistry& registry = ToolRegistry::instance();
    for (const QString& id : SettingsController::instance().recentToolIds()) {
        // Checked before each lookup, so a limit of zero or less returns an empty list.
        if (out.size() >= limit) break;
        if (const ToolDefinition* t = registry.findById(id)) out.append(*t);
    }
    return out;
}
