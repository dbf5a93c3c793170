/*
 * Keeps two lookups from catalogue id to text. One table is filled at start-up and maps each tool
 * to the subcommand that serves it; the other is fixed and gives reasons for tools used only on
 * screen. Both return an empty string for an id they do not hold.
 */
#include "cli/frame/ToolCommands.h"
#include <QHash>
#include <QStringList>

namespace {
QHash<QString, QString>& commands()
{
    // A function-local static is created on first use, so it exists before the first
    // noteToolCommand call.
    static QHash<QString, QString> map;
    return map;
}
}  // namespace

void noteToolCommand(const char* toolIds, const std::string& name)
{
    // Splitting on single spaces and skipping empty parts turns "a  b" into the ids a and b. An id
    // noted again is replaced, so the last command noted for it wins.
    for (const QString& id : QString::fromLatin1(toolIds).split(u' ', Qt::SkipEmptyParts))
        commands().insert(id, QString::fromStdString(name));
}

QString commandOfTool(const QString& toolId) { return commands().value(toolId); }

QString guiOnlyReason(const QString& toolId)
{
    // The tools whose whole use is on screen. Every other tool of the catalogue
    // has a subcommand (checked by the command-line tests).
    static const QHash<QString, QString> reasons = {
        {QStringLiteral("media_player"), QStringLiteral("plays local audio and video in a window")},
        {QStringLiteral("safe_browser"), QStringLiteral("an interactive web browser")},
        {QStringLiteral("sanguosha_skin"),
         QStringLiteral("a bulk download of game skins picked and followed on screen")},
        {QStringLiteral("system_tool"), QStringLiteral("opens the system's own management tools")},
        {QStringLiteral("random_cinema"),
         QStringLiteral("shows and plays media from sources listed by the configuration server, which only the "
                        "application loads")},
    };
    return reasons.value(toolId);
}
