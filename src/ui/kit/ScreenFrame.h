#pragma once
#include <QWidget>

class QVBoxLayout;

// The frame of a tool screen: a vertically scrolling page whose content is a
// column, centred and at most `maxWidth` wide (0: the whole width), padded as
// every tool screen is (Dimensions::toolPadding: narrower on narrow windows).
// Screens add their rows to column() with content() as the parent.
class ScreenFrame : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFullWidth = 0;
    explicit ScreenFrame(QWidget* parent, int maxWidth = 720);
    // Makes a new frame the whole body of `screen` (which has no layout yet).
    static ScreenFrame* fill(QWidget* screen, int maxWidth = 720);
    QVBoxLayout* column() const { return column_; }
    QWidget* content() const { return content_; }

private:
    QWidget* content_;
    QVBoxLayout* column_;
};

// Keeps the margins of `widget`'s layout at the tool padding for the widget's
// width as it resizes, for screens whose body does not scroll as a whole (a
// list under a header). Without `bottom` the bottom margin stays 0, so a list
// runs to the screen's edge.
void keepToolPadding(QWidget* widget, bool bottom = true);
