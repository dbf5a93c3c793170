/*
 * Implements the wrapping layout: arrange both places items and measures height from their size
 * hints alone, so heightForWidth and setGeometry share one line-breaking rule.
 */
#include "ui/kit/FlowLayout.h"
#include <QWidget>

FlowLayout::FlowLayout(QWidget* parent, int spacing, bool centered) : QLayout(parent), gap_(spacing), centered_(centered)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowLayout::addItem(QLayoutItem* item) { items_.append(item); }

QSize FlowLayout::minimumSize() const
{
    QSize s;
    // The minimum is the widest and tallest single item, since any item can sit alone on a line.
    for (QLayoutItem* item : items_) s = s.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return s + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, false);
}

int FlowLayout::arrange(const QRect& rect, bool measureOnly) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    int y = area.y();
    int i = 0;
    const int n = int(items_.size());
    while (i < n) {
        // Collect one line.
        int lineWidth = 0, lineHeight = 0, j = i;
        while (j < n) {
            const QSize s = items_[j]->sizeHint();
            const int next = lineWidth == 0 ? s.width() : lineWidth + gap_ + s.width();
            // The first item of a line is taken even when too wide, so each pass advances. With
            // width 100, gap 8 and widths 60, 30, 20, the first two fit in 98 px and the 20 wraps.
            if (j > i && next > area.width()) break;
            lineWidth = next;
            lineHeight = qMax(lineHeight, s.height());
            ++j;
        }
        if (!measureOnly) {
            int x = area.x() + (centered_ ? qMax(0, (area.width() - lineWidth) / 2) : 0);
            for (int k = i; k < j; ++k) {
                const QSize s = items_[k]->sizeHint();
                items_[k]->setGeometry(QRect(QPoint(x, y + (lineHeight - s.height()) / 2), s));
                x += s.width() + gap_;
            }
        }
        y += lineHeight + gap_;
        i = j;
    }
    const QMargins m = contentsMargins();
    return (n ? y - gap_ : area.y()) - rect.y() + m.bottom();
}
