#pragma once
#include "tools/data/hot_list_view.h"

// 知乎热榜: one list view over the source "zhihu_hot".
class ZhihuHotTool : public HotListView {
    Q_OBJECT
public:
    explicit ZhihuHotTool(QWidget* parent = nullptr)
        : HotListView({QStringLiteral("zhihu_hot")}, QStringLiteral("zhihu"), QStringLiteral("/hot"), parent)
    {
    }
};
