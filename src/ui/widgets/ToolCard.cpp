/*
 * Paints one catalogue tool as a self-drawn card that switches between a grid tile and a list row
 * by its aspect ratio. Whether the tool may be opened comes from ToolController through
 * refreshEnabled. That flag gates the hover fade, the pointer cursor and activation by left click
 * or Return, Enter and Space, each of which emits activated with the tool id. The HoverFade value
 * drives the scale, the shadow and the icon tint, and the card opacity is read from
 * SettingsController on every paint.
 */
#include "ui/widgets/ToolCard.h"
#include "controller/SettingsController.h"
#include "controller/ToolController.h"
#include "core/AppTheme.h"
#include "core/Icons.h"
#include "ui/kit/HoverFade.h"
#include "ui/kit/ToolTips.h"
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace {
// Takes the colour by value and returns it with its 0 to 255 alpha replaced.
QColor withAlpha(QColor c, int alpha)
{
    c.setAlpha(alpha);
    return c;
}

// Draws text in at most maxLines lines, eliding the last one.
void drawElidedLines(QPainter& p, const QRectF& box, const QString& text, int maxLines)
{
    // QTextLayout only decides where lines break; each line is then drawn with drawText at the
    // box's left, moving down by the metrics' line spacing.
    const QFontMetricsF fm(p.font());
    QTextLayout layout(text, p.font());
    layout.beginLayout();
    qreal y = box.top();
    for (int line = 0; line < maxLines; ++line) {
        QTextLine l = layout.createLine();
        if (!l.isValid()) break;
        l.setLineWidth(box.width());
        const QString rest = text.mid(l.textStart());
        // On the last allowed line, if text remains past this line's break, everything from the
        // line's start is elided to the box width instead of being cut at the break.
        if (line == maxLines - 1 && l.textStart() + l.textLength() < text.size()) {
            p.drawText(QPointF(box.left(), y + fm.ascent()), fm.elidedText(rest, Qt::ElideRight, box.width()));
            break;
        }
        p.drawText(QPointF(box.left(), y + fm.ascent()), text.mid(l.textStart(), l.textLength()));
        y += fm.lineSpacing();
    }
    layout.endLayout();
}
}  // namespace

ToolCard::ToolCard(const ToolDefinition& tool, QWidget* parent) : QWidget(parent), tool_(tool), hover_(new HoverFade(this, 150))
{
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(tool.name);
    setAccessibleDescription(tool.description);
    setToolTip(plainToolTip(tool.description));
    // The controller is asked once here; later status changes need another refreshEnabled call.
    refreshEnabled();
}

void ToolCard::refreshEnabled()
{
    enabled_ = ToolController::instance().isToolEnabled(tool_.id);
    setCursor(enabled_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Dropping the hover when the tool becomes unavailable lets the card fade back to its flat
    // look.
    if (!enabled_) hover_->setHovered(false);
    update();
}

qreal ToolCard::hoverProgress() const { return hover_->value(); }

void ToolCard::enterEvent(QEnterEvent*)
{
    if (enabled_) hover_->setHovered(true);
}

void ToolCard::leaveEvent(QEvent*) { hover_->setHovered(false); }

void ToolCard::mouseReleaseEvent(QMouseEvent* e)
{
    // Activation happens on a left release inside the card, and only for enabled tools.
    if (enabled_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit activated(tool_.id);
}

void ToolCard::keyPressEvent(QKeyEvent* e)
{
    if (enabled_ && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space)) {
        emit activated(tool_.id);
        return;
    }
    QWidget::keyPressEvent(e);
}

void ToolCard::paintEvent(QPaintEvent*)
{
    const AppTheme& t = AppThemes::current();
    const qreal h = hover_->value();
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);

    // Inset by kBleed on each side so the scaled card and its shadow stay inside the widget.
    const QRectF cell = QRectF(rect()).adjusted(kBleed, kBleed, -kBleed, -kBleed);
    // Scaling about the cell's centre: at full hover a 200-wide cell draws 206 wide, 3 pixels past
    // each side, within the 4-pixel bleed.
    const qreal scale = 1.0 + 0.03 * h;
    p.translate(cell.center());
    p.scale(scale, scale);
    p.translate(-cell.center());
    const qreal radius = t.cardRadius;

    // Soft shadow in the primary colour while hovered.
    if (h > 0) {
        for (int i = 1; i <= 6; ++i) {
            QColor c = t.primary;
            // Six rounded rects, each wider and lower than the last; alpha falls from 0.05 times h
            // for the innermost to a sixth of that for the outermost, giving a soft edge.
            c.setAlphaF(0.05 * h * (7 - i) / 6.0);
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawRoundedRect(cell.adjusted(-i * 0.6, -i * 0.3 + 2, i * 0.6, i + 2), radius + i * 0.5, radius + i * 0.5);
        }
    }
    QColor bg = t.cardColor;
    // The opacity setting is clamped to 0.3 to 1 and multiplies the theme colour's own alpha, so a
    // card never drops below 30 percent of it.
    bg.setAlphaF(qBound(0.3, SettingsController::instance().cardOpacity(), 1.0) * bg.alphaF());
    p.setPen(QPen(withAlpha(t.outlineVariant, hasFocus() ? 255 : 90), hasFocus() ? 2 : 1));
    if (hasFocus()) p.setPen(QPen(t.primary, 2));
    p.setBrush(bg);
    p.drawRoundedRect(cell, radius, radius);

    const QColor accent = enabled_ ? t.primary : t.outline;
    // A wide, short cell is a row of the compact list: icon at the left, the
    // texts beside it, marks at the right.
    const bool listRow = cell.width() > 3 * cell.height();
    QRectF content = listRow ? cell.adjusted(14, 8, -14, -8) : cell.adjusted(14, 14, -14, -12);

    // Icon row: tinted square with the glyph, and the offline mark or the badge.
    const QRectF square = listRow ? QRectF(content.left(), content.center().y() - 18, 36, 36)
                                  : QRectF(content.left(), content.top(), 36, 36);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(accent, enabled_ ? int(25 + 15 * h) : 25));
    p.drawRoundedRect(square, 10, 10);
    p.setPen(accent);
    p.setFont(Icons::font(20));
    p.drawText(square, Qt::AlignCenter, Icons::glyph(tool_.icon));
    if (!enabled_) {
        QFont bf = font();
        bf.setPixelSize(10);
        bf.setWeight(QFont::Medium);
        const QString badge = QStringLiteral("维护中");
        const qreal bw = QFontMetricsF(bf).horizontalAdvance(badge) + 12;
        const QRectF br(content.right() - bw, square.center().y() - 9, bw, 18);
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(t.error, 25));
        p.drawRoundedRect(br, 6, 6);
        p.setPen(t.error);
        p.setFont(bf);
        p.drawText(br, Qt::AlignCenter, badge);
    } else if (tool_.isOffline) {
        p.setPen(t.outline);
        p.setFont(Icons::font(14));
        p.drawText(QRectF(content.right() - 14, square.center().y() - 7, 14, 14), Qt::AlignCenter,
                   Icons::glyph(QStringLiteral("offline_bolt")));
    }

    // Name and description at the bottom (beside the icon in a list row).
    if (listRow) content = QRectF(square.right() + 14, content.top(), content.right() - 40 - square.right() - 14, content.height());
    QFont df = font();
    df.setPixelSize(11);
    const QFontMetricsF dfm(df);
    QFont nf = font();
    nf.setPixelSize(14);
    nf.setWeight(QFont::DemiBold);
    const QFontMetricsF nfm(nf);
    // The description is laid out at the content width only to count its lines, capped at two, so
    // a grid tile can bottom-align the text block; qMax below still reserves one line if none are
    // counted.
    QTextLayout probe(tool_.description, df);
    probe.beginLayout();
    int lines = 0;
    while (lines < 2) {
        QTextLine l = probe.createLine();
        if (!l.isValid()) break;
        l.setLineWidth(content.width());
        ++lines;
    }
    probe.endLayout();
    if (listRow) lines = 1;
    const qreal descH = qMax(1, lines) * dfm.lineSpacing();
    // In a grid tile the description ends at the content bottom with the name 2 pixels above it;
    // in a list row the description starts just below the vertical centre and the name sits above
    // that.
    const qreal descTop = listRow ? content.center().y() + 1 : content.bottom() - descH;
    const qreal nameTop = descTop - 2 - nfm.height();
    p.setFont(nf);
    p.setPen(enabled_ ? t.onSurface : t.outline);
    p.drawText(QPointF(content.left(), nameTop + nfm.ascent()),
               nfm.elidedText(tool_.name, Qt::ElideRight, content.width()));
    p.setFont(df);
    p.setPen(enabled_ ? withAlpha(t.onSurface, 160) : t.outline);
    drawElidedLines(p, QRectF(content.left(), descTop, content.width(), descH), tool_.description, listRow ? 1 : 2);
}
