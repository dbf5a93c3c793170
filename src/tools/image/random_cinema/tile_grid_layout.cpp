/*
 * Places its items in rows of equal tiles whose width comes from the width available, and reports
 * the height this needs so a parent can lay out by height-for-width. arrange does both jobs: it
 * measures alone for heightForWidth, and setGeometry calls it again to place the items.
 */
#include "tools/image/random_cinema/tile_grid_layout.h"
#include "tools/image/random_cinema/cinema_common.h"
#include <algorithm>
#include <cmath>

namespace cinemaui {

TileGridLayout::TileGridLayout(QWidget* parent, int maxTile, double ratio) : QLayout(parent), maxTile_(maxTile), ratio_(ratio)
{
    setContentsMargins(QMargins());
}

TileGridLayout::~TileGridLayout()
{
    while (QLayoutItem* item = takeAt(0)) delete item;
}

// Prefers room for three full-size tiles and the two gaps between them.
QSize TileGridLayout::sizeHint() const { return {maxTile_ * 3 + kGap * 2, heightForWidth(maxTile_ * 3 + kGap * 2)}; }

void TileGridLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, false);
}

int TileGridLayout::arrange(const QRect& rect, bool measureOnly) const
{
    // Without items there is no height, not even a gap.
    if (items_.isEmpty()) return 0;
    const int width = std::max(rect.width(), 1);
    // Rounding up makes tiles shrink rather than grow past maxTile. Were kGap 10 and maxTile 200,
    // a width of 650 gives ceil(650 / 210) = 4 columns, each (650 − 30) / 4 = 155 wide.
    const int columns = std::max(1, int(std::ceil(double(width) / (maxTile_ + kGap))));
    const double tileWidth = std::min<double>(maxTile_, (width - kGap * (columns - 1)) / double(columns));
    const int tileHeight = int(std::round(tileWidth / ratio_));
    // Rows round up, so a partly filled last row still counts.
    const int rows = (int(items_.size()) + columns - 1) / columns;
    if (!measureOnly) {
        for (int i = 0; i < items_.size(); ++i) {
            const int row = i / columns, column = i % columns;
            const int x = rect.x() + int(std::round(column * (tileWidth + kGap)));
            const int y = rect.y() + row * (tileHeight + kGap);
            items_[i]->setGeometry(QRect(x, y, int(tileWidth), tileHeight));
        }
    }
    return rows * tileHeight + (rows - 1) * kGap;
}

}  // namespace cinemaui
