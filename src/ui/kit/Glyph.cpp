/*
 * Maps theme tones to colours, draws icon-font glyphs in them, builds the rounded application icon
 * pixmap and pins a leading glyph inside line edits. GlyphLabel keeps either a tone or a custom
 * colour and resolves it on every paint through toneColor and the current theme, so a theme switch
 * needs only a repaint. The leading glyph is a GlyphLabel child of its line edit. It filters the
 * edit's resize events to stay vertically centred, while the edit's left text margin keeps typed
 * text clear of it.
 */
#include "ui/kit/Glyph.h"
#include "core/AppTheme.h"
#include "core/Icons.h"
#include "core/Resources.h"
#include <QPainter>
#include <QEvent>
#include <QLineEdit>
#include <QPainterPath>

QColor toneColor(Tone tone, const AppTheme& t)
{
    switch (tone) {
    case Tone::onSurface: return t.onSurface;
    case Tone::onSurfaceVariant: return t.onSurfaceVariant;
    case Tone::primary: return t.primary;
    case Tone::secondary: return t.secondary;
    // Tertiary and icon fall back to secondary and onSurfaceVariant when the theme's own colour is
    // invalid.
    case Tone::tertiary: return t.tertiary.isValid() ? t.tertiary : t.secondary;
    case Tone::outline: return t.outline;
    case Tone::error: return t.error;
    case Tone::icon: return t.iconColor.isValid() ? t.iconColor : t.onSurfaceVariant;
    case Tone::success: return t.success();
    case Tone::warning: return t.warning();
    case Tone::amber: return t.amber();
    case Tone::neutral: return t.neutral();
    case Tone::onPrimary: return t.onPrimary;
    // Info is not a theme field: it picks one of two fixed colours by t.light.
    case Tone::info: return t.light ? QColor(0x1E88E5) : QColor(0x64B5F6);
    // Custom has no theme colour because GlyphLabel keeps that colour itself, so it falls through
    // to onSurface like any value outside the switch.
    case Tone::custom: break;
    }
    return t.onSurface;
}

GlyphLabel::GlyphLabel(const QString& name, int pixelSize, Tone tone, QWidget* parent)
    : QWidget(parent), name_(name), size_(pixelSize), tone_(tone)
{
    setFixedSize(pixelSize, pixelSize);
    // Presses and hovers pass through to the widget underneath, so a glyph drawn over a line edit
    // or button never takes its input.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GlyphLabel::setGlyph(const QString& name)
{
    // An unchanged name skips the repaint.
    if (name_ == name) return;
    name_ = name;
    update();
}

void GlyphLabel::setTone(Tone tone)
{
    tone_ = tone;
    update();
}

void GlyphLabel::setColor(const QColor& color)
{
    tone_ = Tone::custom;
    custom_ = color;
    update();
}

// Resolved on each call, so a tone always follows the theme current at paint time.
QColor GlyphLabel::color() const { return tone_ == Tone::custom ? custom_ : toneColor(tone_, AppThemes::current()); }

void GlyphLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(color());
    // The font is sized to the widget's pixel size, and the glyph is centred in the square widget.
    p.setFont(Icons::font(size_));
    p.drawText(rect(), Qt::AlignCenter, Icons::glyph(name_));
}

QPixmap appIconPixmap(int size, int radius, qreal dpr)
{
    initTovikResources();
    // The work is done in device pixels: size 32 at dpr 2 gives a 64 px pixmap with the radius
    // doubled too, and setDevicePixelRatio then makes it lay out as 32 logical pixels.
    const int px = int(size * dpr);
    QPixmap source(QStringLiteral(":/assets/icons/icon.png"));
    QPixmap out(px, px);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, px, px), radius * dpr, radius * dpr);
    p.setClipPath(clip);
    p.drawPixmap(QRect(0, 0, px, px), source);
    p.end();
    out.setDevicePixelRatio(dpr);
    return out;
}

namespace {
// Keeps the glyph vertically centred at the left edge of its line edit.
class SearchGlyph : public GlyphLabel {
public:
    SearchGlyph(QLineEdit* edit, const QString& name) : GlyphLabel(name, 18, Tone::onSurfaceVariant, edit)
    {
        edit->installEventFilter(this);
        place();
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Resize) place();
        return false;
    }

private:
    // Sits 12 px from the left and is centred vertically: an 18 px glyph in a 36 px edit lands at
    // y 9.
    void place() { move(12, (parentWidget()->height() - height()) / 2); }
};
}  // namespace

void addSearchGlyph(QLineEdit* edit) { addLeadingGlyph(edit, QStringLiteral("search")); }

void addLeadingGlyph(QLineEdit* edit, const QString& name)
{
    // Parented to the edit, so the glyph is deleted with it and follows its resizes; the left text
    // margin moves the text right to make room.
    new SearchGlyph(edit, name);
    edit->setTextMargins(20, 0, 0, 0);
}
