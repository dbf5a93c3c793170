#pragma once
#include "tools/image/random_cinema/cinema_tile.h"

struct MediaCategory;

namespace cinemaui {

// A category: film icon, name and "n 个源".
class CategoryCard : public Tile {
public:
    CategoryCard(const MediaCategory& category, QWidget* parent);

protected:
    void paintFace(QPainter& p, const QRectF& rect) override;

private:
    QString name_;
    QString count_;
};

}  // namespace cinemaui
