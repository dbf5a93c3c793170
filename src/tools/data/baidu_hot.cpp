/*
 * Hands the id baidu_hot and BaiduHotTool to the TOVIK_TOOL macro.
 */
#include "tools/data/baidu_hot.h"
#include "tools/ToolBuilders.h"

TOVIK_TOOL(baidu_hot, BaiduHotTool)
