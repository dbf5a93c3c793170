#pragma once
#include <QStringList>
#include <QWidget>

// One of a few options (two to five short labels) as a row of joined
// segments; the chosen one is filled and carries a check mark. Click a
// segment, or move with the arrow keys (Home and End jump to the ends) while
// it has focus. currentIndexChanged fires for every change, whether the user
// or the code made it.
class SegmentedChoice : public QWidget {
    Q_OBJECT
public:
    explicit SegmentedChoice(const QStringList& options = {}, QWidget* parent = nullptr);

    // Keeps the current index when it is still valid, otherwise selects the
    // first option (or none, -1, for an empty list).
    void setOptions(const QStringList& options);
    QStringList options() const { return options_; }
    int currentIndex() const { return current_; }
    QString currentText() const { return options_.value(current_); }
    // Out-of-range indices are ignored.
    void setCurrentIndex(int index);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void currentIndexChanged(int index);

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent*) override;
    void changeEvent(QEvent* e) override;

private:
    int segmentAt(const QPoint& pos) const;
    QRectF segmentRect(int index) const;
    int naturalWidth(int index) const;
    void updateAccessibility();

    QStringList options_;
    int current_ = -1;
    int hovered_ = -1;
    int pressed_ = -1;
};
