#pragma once
#include <QLayout>
#include <QList>

namespace cinemaui {

// Lays tiles out in as many equal columns as fit `maxTile` wide (gaps
// included), each tile `ratio` times as wide as high.
class TileGridLayout : public QLayout {
public:
    TileGridLayout(QWidget* parent, int maxTile, double ratio);
    ~TileGridLayout() override;
    void addItem(QLayoutItem* item) override { items_ << item; }
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int i) const override { return items_.value(i); }
    QLayoutItem* takeAt(int i) override { return i >= 0 && i < items_.size() ? items_.takeAt(i) : nullptr; }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), true); }
    QSize sizeHint() const override;
    QSize minimumSize() const override { return {120, 0}; }
    void setGeometry(const QRect& rect) override;

private:
    int arrange(const QRect& rect, bool measureOnly) const;

    QList<QLayoutItem*> items_;
    int maxTile_;
    double ratio_;
};

}  // namespace cinemaui
