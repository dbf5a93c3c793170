/*
 * Expands the TOVIK_TOOL macro for tech_news with the TechNewsTool class.
 */
#include "tools/data/tech_news.h"
#include "tools/ToolBuilders.h"

TOVIK_TOOL(tech_news, TechNewsTool)
