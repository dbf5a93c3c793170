/*
 * Builds the scrolling body of a tool screen and keeps a layout's margins matched to its widget's
 * current width. ScreenFrame nests a margin-free outer layout, a page scroll area, a page with a
 * row layout, and a content column capped at maxWidth. The page gets its padding from a
 * PaddingKeeper, which watches its widget and recomputes the margins from Dimensions::toolPadding
 * whenever the widget resizes or its layout asks for a new pass.
 */
#include "ui/kit/ScreenFrame.h"
#include "core/Dimensions.h"
#include "ui/kit/Surfaces.h"
#include <QEvent>
#include <QHBoxLayout>
#include <QLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// Parented to the watched widget, so it is destroyed with that widget and needs no other owner.
class PaddingKeeper : public QObject {
public:
    PaddingKeeper(QWidget* w, bool bottom) : QObject(w), widget_(w), bottom_(bottom)
    {
        w->installEventFilter(this);
        // Applied once at once, so the margins are right before the first resize arrives.
        apply();
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        // LayoutRequest also covers a layout set after the keeper, since apply does nothing while
        // there is no layout; returning false lets the widget handle the event as usual.
        if (e->type() == QEvent::Resize || e->type() == QEvent::LayoutRequest) apply();
        return false;
    }

private:
    void apply()
    {
        QLayout* layout = widget_->layout();
        if (!layout) return;
        QMargins m = Dimensions::toolPadding(widget_->width());
        if (!bottom_) m.setBottom(0);
        // Setting only on a change stops the layout request that new margins post from setting
        // them again without end.
        if (layout->contentsMargins() != m) layout->setContentsMargins(m);
    }
    QWidget* widget_;
    bool bottom_;
};
}  // namespace

// The keeper is owned by `widget` through its QObject parent, so the pointer is not kept.
void keepToolPadding(QWidget* widget, bool bottom) { new PaddingKeeper(widget, bottom); }

ScreenFrame* ScreenFrame::fill(QWidget* screen, int maxWidth)
{
    auto* outer = new QVBoxLayout(screen);
    outer->setContentsMargins(QMargins());
    auto* frame = new ScreenFrame(screen, maxWidth);
    outer->addWidget(frame);
    return frame;
}

ScreenFrame::ScreenFrame(QWidget* parent, int maxWidth) : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(QMargins());
    QScrollArea* scroll = makePageScroll(this);
    outer->addWidget(scroll);
    auto* page = new QWidget(scroll);
    auto* row = new QHBoxLayout(page);
    content_ = new QWidget(page);
    // With maxWidth 0 (kFullWidth) the column has no cap and spans the page.
    if (maxWidth > 0) content_->setMaximumWidth(maxWidth);
    column_ = new QVBoxLayout(content_);
    column_->setContentsMargins(QMargins());
    column_->setSpacing(Dimensions::kToolSpacing);
    row->addWidget(content_, 1);
    scroll->setWidget(page);
    // Padding goes on the page, outside the capped column, so it scrolls with the page and never
    // eats into maxWidth.
    keepToolPadding(page);
}
