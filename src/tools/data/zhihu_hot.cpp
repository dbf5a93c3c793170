/*
 * Expands the TOVIK_TOOL macro for zhihu_hot with the ZhihuHotTool class.
 */
#include "tools/data/zhihu_hot.h"
#include "tools/ToolBuilders.h"

TOVIK_TOOL(zhihu_hot, ZhihuHotTool)
