/*
 * Registers BiliHotTool's screen in the builder table under the id bili_hot.
 */
#include "tools/bili_hot.h"
#include "tools/ToolBuilders.h"

TOVIK_TOOL(bili_hot, BiliHotTool)
