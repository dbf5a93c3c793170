/*
 * Hands the id football_news and FootballNewsTool to the TOVIK_TOOL macro.
 */
#include "tools/data/football_news.h"
#include "tools/ToolBuilders.h"

TOVIK_TOOL(football_news, FootballNewsTool)
