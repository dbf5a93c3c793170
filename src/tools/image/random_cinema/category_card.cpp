/*
 * Draws a category tile: a card whose icon tint deepens with hover, then the category name and its
 * source count, all centred vertically as one block. The name and count text are fixed at
 * construction from the category and its subcategories.
 */
#include "tools/image/random_cinema/category_card.h"
#include "class/MediaTypes.h"
#include "core/AppTheme.h"
#include "core/Icons.h"
#include <QPainter>
#include <algorithm>

namespace cinemaui {

CategoryCard::CategoryCard(const MediaCategory& category, QWidget* parent)
    : Tile(parent), name_(category.name), count_(QStringLiteral("%1 个源").arg(category.subcategories.size()))
{
    setAccessibleName(name_);
}

void CategoryCard::paintFace(QPainter& p, const QRectF& rect)
{
    const AppTheme& t = AppThemes::current();
    paintCard(p, rect, hoverProgress());
    // The icon is capped at 56 px and otherwise takes 36% of the height; a 120 px tile gives 43.2.
    const qreal iconBox = std::min(56.0, rect.height() * 0.36);
    const qreal textHeight = 22 + 4 + 18;
    // The block is icon + 12 gap + 44 text; with a 56 icon that is 112 px, and half of it is taken
    // off the centre to get the top.
    const qreal top = rect.center().y() - (iconBox + 12 + textHeight) / 2;
    const QRectF icon(rect.center().x() - iconBox / 2, top, iconBox, iconBox);
    p.setPen(Qt::NoPen);
    // The tint alpha rises from 28 to 48 as hover progress goes from 0 to 1.
    p.setBrush(AppThemes::withAlpha(t.primary, int(28 + 20 * hoverProgress())));
    p.drawRoundedRect(icon, iconBox * 0.3, iconBox * 0.3);
    p.setPen(t.primary);
    p.setFont(Icons::font(int(iconBox * 0.55)));
    p.drawText(icon, Qt::AlignCenter, Icons::glyph(QStringLiteral("movie")));

    QFont nameFont = font();
    nameFont.setPixelSize(16);
    nameFont.setWeight(QFont::DemiBold);
    p.setFont(nameFont);
    p.setPen(t.onSurface);
    const QRectF nameBox(rect.left() + 12, icon.bottom() + 12, rect.width() - 24, 22);
    // Long names are elided on the right to fit the width minus 12 px on each side.
    p.drawText(nameBox, Qt::AlignCenter, QFontMetrics(nameFont).elidedText(name_, Qt::ElideRight, int(nameBox.width())));
    QFont countFont = font();
    countFont.setPixelSize(12);
    p.setFont(countFont);
    p.setPen(t.onSurfaceVariant);
    p.drawText(QRectF(nameBox.left(), nameBox.bottom() + 4, nameBox.width(), 18), Qt::AlignCenter, count_);
}

}  // namespace cinemaui
