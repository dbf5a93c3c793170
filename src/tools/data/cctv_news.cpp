/*
 * Hands the id cctv_news and CctvNewsTool to the TOVIK_TOOL macro.
 */
#include "tools/data/cctv_news.h"
#include "tools/ToolBuilders.h"

TOVIK_TOOL(cctv_news, CctvNewsTool)
