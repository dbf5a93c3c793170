#pragma once
#include <QSlider>
#include <QWheelEvent>

// A slider that takes the mouse wheel only while it has focus (a click or Tab
// gives it; the wheel does not). Scrolling a page over it scrolls the page
// instead of changing the value the user passes over.
class FocusSlider : public QSlider {
public:
    explicit FocusSlider(Qt::Orientation orientation, QWidget* parent = nullptr) : QSlider(orientation, parent)
    {
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void wheelEvent(QWheelEvent* e) override
    {
        if (!hasFocus()) {
            e->ignore();  // goes on to the scrolling page
            return;
        }
        QSlider::wheelEvent(e);
    }
};
