/*
 * Hands FootballNewsTool to the TOVIK_TOOL macro under the name football_news.
 */
#include "tools/football_news.h"
#include "tools/ToolBuilders.h"

TOVIK_TOOL(football_news, FootballNewsTool)
