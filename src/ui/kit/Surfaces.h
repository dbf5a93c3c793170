#pragma once
#include <QWidget>

class QScrollArea;

// A rounded card in the theme's card colour with a faint outline. The radius
// defaults to the theme's card radius.
class CardBox : public QWidget {
public:
    explicit CardBox(QWidget* parent = nullptr, int radius = -1) : QWidget(parent), radius_(radius) {}

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int radius_;
};

// A one-pixel line in the theme's outline-variant colour.
class Divider : public QWidget {
public:
    explicit Divider(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};

// The vertically scrolling area of a page: no frame, no sideways scrolling,
// and transparent, so the page background shows through.
QScrollArea* makePageScroll(QWidget* parent);
