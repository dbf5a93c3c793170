#pragma once
#include <QPixmap>
#include <QWidget>

class QVariantAnimation;

// The mobile layout's drawer: a panel (0.47 of the width) under the main
// content; opening slides the content right, scales it to 1 - 0.06 * progress
// (anchored at its left edge), rounds its corners and casts a shadow, while a
// scrim over it closes the drawer when tapped. While the drawer is anywhere
// but closed the content is shown as a snapshot, so it cannot be used by
// mistake; the panel stays usable.
class InnerDrawer : public QWidget {
    Q_OBJECT
public:
    static constexpr double kPanelFraction = 0.47;
    static constexpr int kDurationMs = 400;

    explicit InnerDrawer(QWidget* parent = nullptr);
    void setPanel(QWidget* panel);
    void setContent(QWidget* content);
    QWidget* panel() const { return panel_; }
    QWidget* content() const { return content_; }
    // Only an enabled drawer opens (the shell enables it in the mobile layout).
    void setDrawerEnabled(bool enabled);

    qreal progress() const { return progress_; }
    bool isOpen() const { return progress_ > 0.5; }
    void openDrawer();
    void closeDrawer();
    // Jumps without animation (tests, layout switches).
    void setProgress(qreal progress);

    // Drag release rule: fast flings decide by direction, otherwise the drawer
    // opens when more than 40 % open.
    static bool opensOnRelease(qreal progress, qreal velocityPxPerSecond);
    // Continues a drag: progress at the start plus the pointer's travel over the panel width.
    static qreal dragProgress(qreal startProgress, qreal startX, qreal x, qreal panelWidth);

    int panelWidth() const;

protected:
    void resizeEvent(QResizeEvent*) override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    void animateTo(qreal target);
    void applyProgress();
    QRectF contentRect() const;
    QWidget* panel_ = nullptr;
    QWidget* content_ = nullptr;
    QVariantAnimation* anim_;
    qreal progress_ = 0;
    bool enabled_ = false;
    QPixmap snapshot_;
    // drag state
    bool dragging_ = false;
    bool pressed_ = false;
    qreal dragStartX_ = 0, dragStartProgress_ = 0, lastX_ = 0;
    qint64 lastT_ = 0;
    qreal velocity_ = 0;
};
