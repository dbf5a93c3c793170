#pragma once
#include "tools/data/hot_list_view.h"

// 猫眼年度票房: one list view over the source "movie_box_office".
class MovieBoxOfficeTool : public HotListView {
    Q_OBJECT
public:
    explicit MovieBoxOfficeTool(QWidget* parent = nullptr)
        : HotListView({QStringLiteral("movie_box_office")}, QStringLiteral("maoyan"), QStringLiteral("/rankings/year"), parent)
    {
    }
};
