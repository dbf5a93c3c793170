/*
 * Hands IpInfoTool to the TOVIK_TOOL macro under the name ip_info.
 */
#include "tools/network/ip_info.h"
#include "tools/ToolBuilders.h"

TOVIK_TOOL(ip_info, IpInfoTool)
