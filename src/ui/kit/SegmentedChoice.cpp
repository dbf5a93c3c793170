/*
 * Paints a row of joined segments and tracks three indices: the chosen one, the one under the
 * pointer and the one pressed. Every option's width comes from naturalWidth, and sizeHint sums
 * them. segmentRect scales those widths to the real width, and both hit testing (segmentAt) and
 * painting go through it, so clicks land on what is drawn. A click chooses only when the release
 * is over the segment that was pressed; keys move and stop at the ends. Changes go through
 * setOptions or setCurrentIndex, which refresh the accessible description and emit
 * currentIndexChanged.
 */
#include "ui/kit/SegmentedChoice.h"
#include "core/AppTheme.h"
#include "core/Icons.h"
#include "ui/kit/KitPaint.h"
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {
constexpr int kHeight = 40;
constexpr int kPadding = 12;   // left and right inside a segment
constexpr int kCheck = 18;     // check glyph of the chosen segment
constexpr int kCheckGap = 8;
constexpr int kMinSegment = 48;
// Extra width for each outer segment, so its text clears the rounded end.
constexpr int kEndRoom = 4;
}  // namespace

SegmentedChoice::SegmentedChoice(const QStringList& options, QWidget* parent) : QWidget(parent)
{
    // Strong focus lets both Tab and a click give the widget the keyboard for the arrow keys;
    // mouse tracking delivers moves for hover without a pressed button.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The weight is set before setOptions, because naturalWidth measures the labels with font().
    QFont f = font();
    f.setWeight(QFont::Medium);
    setFont(f);
    setOptions(options);
}

void SegmentedChoice::setOptions(const QStringList& options)
{
    options_ = options;
    // Old hover and press indices may not exist in the new list.
    hovered_ = pressed_ = -1;
    // For example, current 3 with a new list of two gives 0; current 1 with three options stays 1;
    // an empty list gives -1.
    const int next = options_.isEmpty() ? -1 : (current_ >= 0 && current_ < options_.size() ? current_ : 0);
    updateGeometry();
    update();
    // The signal fires only when the index moves, but the description is refreshed either way,
    // since the same index may now hold another text.
    if (next != current_) {
        current_ = next;
        updateAccessibility();
        emit currentIndexChanged(current_);
    } else {
        updateAccessibility();
    }
}

void SegmentedChoice::setCurrentIndex(int index)
{
    // Equal and out-of-range indices return before any signal, so a no-op never emits.
    if (index < 0 || index >= options_.size() || index == current_) return;
    current_ = index;
    updateAccessibility();
    update();
    emit currentIndexChanged(current_);
}

void SegmentedChoice::updateAccessibility()
{
    setAccessibleDescription(currentText());
}

int SegmentedChoice::naturalWidth(int index) const
{
    // The chosen segment also holds the check mark; the room for it is part
    // of the total width, so choosing another segment never resizes the row.
    const int text = int(std::ceil(QFontMetricsF(font()).horizontalAdvance(options_[index]))) + 2 + 2 * kPadding;
    // The outer segments get a little more room for the rounded ends.
    const int ends = (index == 0 ? kEndRoom : 0) + (index == options_.size() - 1 ? kEndRoom : 0);
    // For example, a label 60 px wide in the first of several segments: 60 + 2 + 24 = 86, plus 4
    // for the end is 90, plus 26 if chosen is 116; never below 48.
    return std::max(kMinSegment, text + ends + (index == current_ ? kCheck + kCheckGap : 0));
}

QSize SegmentedChoice::sizeHint() const
{
    int total = 0;
    for (int i = 0; i < options_.size(); ++i) total += naturalWidth(i);
    // With nothing chosen no segment holds the check room, so it is added once here; choosing a
    // segment later leaves the hint unchanged.
    if (current_ < 0 && !options_.isEmpty()) total += kCheck + kCheckGap;
    return {std::max(kMinSegment, total), kHeight};
}

QSize SegmentedChoice::minimumSizeHint() const
{
    // 48 px per segment, and 48 even for an empty list.
    return {std::max<int>(kMinSegment, kMinSegment * int(options_.size())), kHeight};
}

QRectF SegmentedChoice::segmentRect(int index) const
{
    // Segments share the width in proportion to what they hold.
    const qreal scale = qreal(width()) / std::max(1, sizeHint().width());
    qreal x = 0;
    for (int i = 0; i < index; ++i) x += naturalWidth(i) * scale;
    // For example, a hint of 300 and a width of 240 give a scale of 0.8, so a segment of natural
    // width 90 is drawn 72 wide.
    return QRectF(x, 0, naturalWidth(index) * scale, height());
}

int SegmentedChoice::segmentAt(const QPoint& pos) const
{
    // A point outside the widget gives -1, so releasing there after dragging away cancels the
    // press.
    if (options_.isEmpty() || !rect().contains(pos)) return -1;
    for (int i = 0; i < options_.size(); ++i)
        if (pos.x() < segmentRect(i).right()) return i;
    return int(options_.size()) - 1;
}

void SegmentedChoice::paintEvent(QPaintEvent*)
{
    const AppTheme& t = AppThemes::current();
    const bool enabled = isEnabled();
    const QColor disabledContent = AppThemes::withAlpha(t.onSurface, 97);
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // The half-pixel inset puts the 1 px outline on pixel centres, so it draws sharp.
    const QRectF outer = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = outer.height() / 2;
    QPainterPath shape;
    shape.addRoundedRect(outer, radius, radius);

    p.save();
    // Clipping to the rounded shape keeps the square segment fills inside the rounded ends.
    p.setClipPath(shape);
    for (int i = 0; i < options_.size(); ++i) {
        const QRectF r = segmentRect(i);
        if (i == current_) p.fillRect(r, enabled ? t.secondaryContainer : AppThemes::withAlpha(t.onSurface, 31));
        if (enabled && (i == hovered_ || i == pressed_)) {
            const QColor layer = i == current_ ? t.onSecondaryContainer : t.onSurface;
            // Pressed takes the stronger layer of the two; the layer colour contrasts with the
            // chosen fill.
            p.fillRect(r, AppThemes::withAlpha(layer, i == pressed_ ? 31 : 20));  // 12 % / 8 %
        }
    }
    p.restore();

    // Outline and the dividers between segments.
    const QColor line = enabled ? t.outline : AppThemes::withAlpha(t.onSurface, 31);
    p.setPen(QPen(line, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
    for (int i = 1; i < options_.size(); ++i) {
        // Rounding and then adding 0.5 lands each divider on a pixel centre.
        const qreal x = std::round(segmentRect(i).left()) + 0.5;
        p.drawLine(QPointF(x, outer.top()), QPointF(x, outer.bottom()));
    }

    const QFontMetrics fm(font());
    for (int i = 0; i < options_.size(); ++i) {
        const qreal scale = qreal(width()) / std::max(1, sizeHint().width());
        // The end room, scaled like the segments, is cut from the outer segments so their content
        // centres in the part clear of the curve.
        const QRectF r = segmentRect(i).adjusted(i == 0 ? kEndRoom * scale : 0, 0,
                                                 i == options_.size() - 1 ? -kEndRoom * scale : 0, 0);
        const bool on = i == current_;
        const QColor fg = !enabled ? disabledContent : on ? t.onSecondaryContainer : t.onSurface;
        // Only the chosen segment gives up room for the check; the label is elided into what is
        // left, or to nothing if the room is negative.
        const int avail = int(r.width()) - 2 * kPadding - (on ? kCheck + kCheckGap : 0);
        const QString text = fm.elidedText(options_[i], Qt::ElideRight, std::max(0, avail));
        const int textW = fm.horizontalAdvance(text);
        const qreal contentW = textW + (on ? kCheck + kCheckGap : 0);
        // The check and text are centred together as one group.
        qreal x = r.left() + (r.width() - contentW) / 2;
        if (on) {
            p.setPen(fg);
            p.setFont(Icons::font(kCheck));
            p.drawText(QRectF(x, 0, kCheck, height()), Qt::AlignCenter, Icons::glyph(QStringLiteral("check")));
            x += kCheck + kCheckGap;
        }
        p.setPen(fg);
        p.setFont(font());
        p.drawText(QRectF(x, 0, textW + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, text);
    }

    // The chosen segment is already filled, so a ring round the whole row says
    // where the keyboard is.
    if (KitPaint::showsFocus(this)) KitPaint::drawFocusRing(p, QRectF(rect()), radius, t.primary);
}

void SegmentedChoice::keyPressEvent(QKeyEvent* e)
{
    if (options_.isEmpty()) return QWidget::keyPressEvent(e);
    // Left and Right swap in right-to-left layouts; Up and Down always step to the previous and
    // next option.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    int next = current_;
    switch (e->key()) {
    case Qt::Key_Left: next = current_ + (rtl ? 1 : -1); break;
    case Qt::Key_Right: next = current_ + (rtl ? -1 : 1); break;
    case Qt::Key_Up: next = current_ - 1; break;
    case Qt::Key_Down: next = current_ + 1; break;
    case Qt::Key_Home: next = 0; break;
    case Qt::Key_End: next = int(options_.size()) - 1; break;
    default: return QWidget::keyPressEvent(e);
    }
    // Stops at the ends instead of wrapping, so holding a key cannot overshoot.
    setCurrentIndex(std::clamp(next, 0, int(options_.size()) - 1));
    update();
    e->accept();
}

void SegmentedChoice::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
    // The press only marks a segment; the choice waits for the release.
    pressed_ = segmentAt(e->position().toPoint());
    update();
}

void SegmentedChoice::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(e);
    const int at = segmentAt(e->position().toPoint());
    const int was = pressed_;
    pressed_ = -1;
    update();
    // A release over another segment or outside the widget chooses nothing.
    if (at >= 0 && at == was) setCurrentIndex(at);
}

void SegmentedChoice::mouseMoveEvent(QMouseEvent* e)
{
    const int at = segmentAt(e->position().toPoint());
    if (at != hovered_) {
        hovered_ = at;
        update();
    }
    QWidget::mouseMoveEvent(e);
}

void SegmentedChoice::leaveEvent(QEvent*)
{
    hovered_ = -1;
    update();
}

void SegmentedChoice::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // A new font changes every text width, so the layout is told to ask for a new sizeHint.
    if (e->type() == QEvent::FontChange) updateGeometry();
}
