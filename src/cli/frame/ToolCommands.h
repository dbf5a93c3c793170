#pragma once
// Which subcommand serves each tool of the catalogue, and why the tools
// without one have none.
#include <QString>
#include <string>

// Records that the subcommand `name` serves the tools `toolIds` (catalogue ids
// separated by spaces); main() calls it as it adds the registered commands.
void noteToolCommand(const char* toolIds, const std::string& name);
// The subcommand serving a tool; empty when none.
QString commandOfTool(const QString& toolId);
// Why a tool has no subcommand; empty for every other id.
QString guiOnlyReason(const QString& toolId);
