#pragma once
#include "tools/data/hot_list_view.h"

// 百度实时热搜: one list view over the source "baidu_hot".
class BaiduHotTool : public HotListView {
    Q_OBJECT
public:
    explicit BaiduHotTool(QWidget* parent = nullptr)
        : HotListView({QStringLiteral("baidu_hot")}, QStringLiteral("baidu_hot"), QStringLiteral("/board?tab=realtime"), parent)
    {
    }
};
