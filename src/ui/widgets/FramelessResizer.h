#pragma once
#include <QObject>

class QWidget;

// Lets the user resize a frameless window by its edges: near an edge (6 px)
// the cursor shows the resize shape and a left press starts the system resize.
class FramelessResizer : public QObject {
    Q_OBJECT
public:
    explicit FramelessResizer(QWidget* window);
    // The edges under a point in window coordinates (none when the window has a frame or is maximised).
    Qt::Edges edgesAt(const QPoint& pos) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setCursorFor(Qt::Edges edges);
    QWidget* window_;
    Qt::Edges shown_;
    bool overriding_ = false;
};
