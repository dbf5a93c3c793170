#pragma once
#include "tools/data/hot_list_view.h"

// B站热门视频: one list view over the source "bili_hot".
class BiliHotTool : public HotListView {
    Q_OBJECT
public:
    explicit BiliHotTool(QWidget* parent = nullptr)
        : HotListView({QStringLiteral("bili_hot")}, QStringLiteral("bilibili"), QStringLiteral("/v/popular/all"), parent)
    {
    }
};
