#pragma once
#include "tools/data/hot_list_view.h"

// 懂球帝足球新闻: one list view over the source "football_news".
class FootballNewsTool : public HotListView {
    Q_OBJECT
public:
    explicit FootballNewsTool(QWidget* parent = nullptr)
        : HotListView({QStringLiteral("football_news")}, QStringLiteral("dongqiudi"), QStringLiteral("/"), parent)
    {
    }
};
