#pragma once
#include <QColor>
#include <QWidget>

// A rounded area filled with one colour (a picked or generated colour), with
// the theme's outline so a colour close to the surface still shows its edge.
class ColorSwatch : public QWidget {
public:
    explicit ColorSwatch(QWidget* parent = nullptr, int height = 120);
    void setColor(const QColor& color);
    QColor color() const { return color_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor color_;
};
