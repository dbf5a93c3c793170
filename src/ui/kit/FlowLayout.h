/*
 * Declares a QLayout that owns its items in insertion order and reports height for width, so
 * containers ask it how tall a given width must be.
 */
#pragma once
#include <QLayout>

// Lays items out left to right, wrapping to new lines; optionally centres each line.
class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget* parent = nullptr, int spacing = 8, bool centered = false);
    ~FlowLayout() override;
    void addItem(QLayoutItem* item) override;
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int i) const override { return items_.value(i); }
    QLayoutItem* takeAt(int i) override { return i >= 0 && i < items_.size() ? items_.takeAt(i) : nullptr; }
    // No expanding direction, so items keep their size hints.
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), true); }
    // The preferred size equals the minimum, which is the largest single item.
    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    int arrange(const QRect& rect, bool measureOnly) const;
    QList<QLayoutItem*> items_;
    int gap_;
    bool centered_;
};
