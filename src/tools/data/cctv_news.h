#pragma once
#include "tools/data/hot_list_view.h"

// 央视网新闻: one list view over the source "cctv_news".
class CctvNewsTool : public HotListView {
    Q_OBJECT
public:
    explicit CctvNewsTool(QWidget* parent = nullptr)
        : HotListView({QStringLiteral("cctv_news")}, QStringLiteral("cctv_news"), QStringLiteral("/"), parent)
    {
    }
};
