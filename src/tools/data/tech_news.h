#pragma once
#include "tools/data/hot_list_view.h"

// 36氪热榜: one list view over the source "tech_news".
class TechNewsTool : public HotListView {
    Q_OBJECT
public:
    explicit TechNewsTool(QWidget* parent = nullptr)
        : HotListView({QStringLiteral("tech_news")}, QStringLiteral("kr36"), QStringLiteral("/hot-list/catalog"), parent)
    {
    }
};
