/*
 * Maps each ToolCategory to its id, display label and icon name through a table indexed by the
 * enum's value, and finds a category by its id.
 */
#include "class/ToolCategory.h"

namespace {
struct CategoryInfo {
    const char* id;
    const char* label;
    const char* icon;
};
// Rows follow the enum's order, so a new category needs its row at the same position.
constexpr CategoryInfo kInfo[] = {
    {"all", "全部工具", "apps"},
    {"dev", "开发调试", "code"},
    {"network", "网络工具", "language"},
    {"security", "密码安全", "security"},
    {"data", "数据热榜", "trending_up"},
    {"calculator", "计算换算", "calculate"},
    {"text", "文本处理", "text_fields"},
    {"image", "图片多媒体", "image"},
    {"design", "设计辅助", "palette"},
    {"life", "生活查询", "local_cafe"},
    {"system", "系统工具", "settings_applications"},
};
const CategoryInfo& info(ToolCategory c) { return kInfo[static_cast<int>(c)]; }
}  // namespace

QString label(ToolCategory c) { return QString::fromUtf8(info(c).label); }
QString icon(ToolCategory c) { return QString::fromLatin1(info(c).icon); }
QString idOf(ToolCategory c) { return QString::fromLatin1(info(c).id); }

std::optional<ToolCategory> categoryFromId(const QString& id)
{
    // Exact, case-sensitive match on the id; an unknown id gives nullopt.
    for (ToolCategory c : kAllToolCategories)
        if (idOf(c) == id) return c;
    return std::nullopt;
}
