/*
 * Paints the tone-tinted pieces. TintedCard and TintedNote share paintTintedCard, while Pill and
 * Dot paint their own shapes. Each piece turns its tone into a colour through toneColor and the
 * current theme while painting, so the setters only store the tone and schedule a repaint.
 */
#include "ui/kit/Tinted.h"
#include "core/AppTheme.h"
#include "core/Dimensions.h"
#include "ui/kit/Labels.h"
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

void paintTintedCard(QPainter& p, const QRect& rect, const QColor& tone)
{
    const AppTheme& theme = AppThemes::current();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), theme.cardRadius, theme.cardRadius);
    // The wash is the tone at alpha 26 on a light theme or 38 on a dark one, composed over the
    // card colour so the fill is opaque. The outline uses the tone at alpha 110.
    p.fillPath(path, AppThemes::sourceOver(AppThemes::withAlpha(tone, theme.light ? 26 : 38), theme.cardColor));
    p.setPen(QPen(AppThemes::withAlpha(tone, 110), 1));
    p.drawPath(path);
}

void TintedCard::setTone(Tone tone)
{
    tone_ = tone;
    update();
}

void TintedCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintTintedCard(p, rect(), toneColor(tone_, AppThemes::current()));
}

TintedNote::TintedNote(QWidget* parent) : TintedCard(Tone::error, parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(Dimensions::kCardPadding);
    row->setSpacing(Dimensions::kToolSpacing);
    glyph_ = new GlyphLabel(QStringLiteral("error_outline"), 22, Tone::error, this);
    row->addWidget(glyph_, 0, Qt::AlignTop);
    label_ = valueText(QString(), this);
    row->addWidget(label_, 1);
}

void TintedNote::set(Tone tone, const QString& glyph, const QString& text)
{
    setTone(tone);
    glyph_->setGlyph(glyph);
    glyph_->setTone(tone);
    label_->setText(text);
    // The label's name is derived from the note's name on every set, so a name given after
    // construction reaches the label on the next set. An unnamed note leaves the label's name
    // alone.
    if (!objectName().isEmpty()) label_->setObjectName(objectName() + QStringLiteral("Text"));
    recolour();
}

QString TintedNote::text() const { return label_->text(); }

void TintedNote::changeEvent(QEvent* e)
{
    TintedCard::changeEvent(e);
    // The text colour is set explicitly on the label, so a style or palette change must apply it
    // again. The card face repaints from the theme by itself.
    if (e->type() == QEvent::StyleChange || e->type() == QEvent::ApplicationPaletteChange) recolour();
}

void TintedNote::recolour() { setTextColor(label_, toneColor(tone(), AppThemes::current())); }

Pill::Pill(const QString& text, QWidget* parent, Tone tone) : QWidget(parent), text_(text), tone_(tone)
{
    QFont f = font();
    f.setPixelSize(12);
    f.setWeight(QFont::DemiBold);
    setFont(f);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Pill::setText(const QString& text)
{
    text_ = text;
    updateGeometry();
    update();
}

void Pill::setTone(Tone tone)
{
    tone_ = tone;
    update();
}

// Width is the text's advance plus 20 pixels of padding, and height is a fixed 24. With the fixed
// size policy, the pill keeps exactly this size.
QSize Pill::sizeHint() const { return {QFontMetrics(font()).horizontalAdvance(text_) + 20, 24}; }

void Pill::paintEvent(QPaintEvent*)
{
    const AppTheme& theme = AppThemes::current();
    const QColor tone = toneColor(tone_, theme);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(AppThemes::withAlpha(tone, theme.light ? 36 : 56));
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    p.setPen(tone);
    p.drawText(rect(), Qt::AlignCenter, text_);
}

void Dot::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(toneColor(tone_, AppThemes::current()));
    // The one-pixel inset keeps the antialiased edge of the 12×12 circle inside the widget.
    p.drawEllipse(rect().adjusted(1, 1, -1, -1));
}
