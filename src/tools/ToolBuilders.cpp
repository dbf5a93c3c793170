/*
 * Builds the id-to-builder table once: every catalogue id starts with a null builder.
 */
#include "tools/ToolBuilders.h"
#include "controller/ToolRegistry.h"

struct RegisteredTool {
    const char* id;
    QWidget* (*build)();
};
#include "ToolTable.inc"

const QHash<QString, ToolBuilder>& toolBuilders()
{
    static const QHash<QString, ToolBuilder> builders = [] {
        QHash<QString, ToolBuilder> table;
        for (const ToolDefinition& t : ToolRegistry::defaultTools()) table.insert(t.id, nullptr);
        // The generated kRegisteredTools array ends at an entry with a null id. Its builders
        // replace the nulls, and an id outside the catalogue is still added.
        for (const RegisteredTool* r = kRegisteredTools; r->id; ++r) table.insert(QString::fromLatin1(r->id), r->build);
        return table;
    }();
    return builders;
}

QStringList registeredToolIds()
{
    QStringList ids;
    for (const RegisteredTool* r = kRegisteredTools; r->id; ++r) ids << QString::fromLatin1(r->id);
    return ids;
}
