/*
 * Hands the id bili_hot and BiliHotTool to the TOVIK_TOOL macro.
 */
#include "tools/data/bili_hot.h"
#include "tools/ToolBuilders.h"

TOVIK_TOOL(bili_hot, BiliHotTool)
