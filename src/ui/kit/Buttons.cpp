/*
 * Builds the kit's themed buttons. makeButton gives a SpinnerButton, whose icon is painted into
 * pixmaps from a glyph or, while spinning, a turning busy arc. makeIconButton gives a round tool
 * button whose glyph is rendered in theme colours. BusySpinner is a standalone busy indicator.
 * Both spinners use the same looping 0..1 animation helper, which runs only while wanted and
 * allowed by the animation setting. Icons are redrawn on palette or style change so they follow
 * the theme.
 */
#include "ui/kit/Buttons.h"
#include "controller/SettingsController.h"
#include "core/AppTheme.h"
#include "core/Icons.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/KitPaint.h"
#include <QEvent>
#include <QPainter>
#include <QToolButton>
#include <QVariantAnimation>
#include <algorithm>

namespace {
constexpr int kButtonGlyph = 18;
// The style leaves only a few pixels between icon and text; the icon carries
// this much transparent room at its right for the 8 px gap buttons want.
constexpr int kGlyphGap = 5;
constexpr int kSpinDurationMs = 1400;

// The colour of text and glyph on a button of this kind (as the style sheet draws it).
QColor contentColor(ButtonKind kind, const AppTheme& t)
{
    switch (kind) {
    case ButtonKind::Filled: return t.onPrimary;
    case ButtonKind::Tonal: return t.onSecondaryContainer;
    case ButtonKind::Outlined:
    case ButtonKind::Text: return t.primary;
    case ButtonKind::Danger: return t.onError;
    }
    return t.onPrimary;
}

// Alpha 97 of 255 is about 38 percent of the surface text colour; every disabled glyph here uses
// it.
QColor disabledContent(const AppTheme& t) { return AppThemes::withAlpha(t.onSurface, 97); }  // 38 %

// Starts or stops a looping 0..1 animation so that it runs only while wanted,
// shown and allowed by the animation setting.
void syncAnimation(QVariantAnimation* anim, bool wanted)
{
    // Turning animations off in settings stops a running animation even while it is still wanted;
    // the state checks keep start from restarting one that is already running.
    const bool run = wanted && SettingsController::instance().animationsEnabled();
    if (run && anim->state() != QAbstractAnimation::Running)
        anim->start();
    else if (!run && anim->state() != QAbstractAnimation::Stopped)
        anim->stop();
}

QVariantAnimation* makeSpinAnimation(QObject* parent)
{
    auto* anim = new QVariantAnimation(parent);
    anim->setStartValue(0.0);
    anim->setEndValue(1.0);
    anim->setDuration(kSpinDurationMs);
    // A loop count of -1 repeats until stopped, one 1.4 s pass per turn.
    anim->setLoopCount(-1);
    return anim;
}

qreal phaseOf(const QVariantAnimation* anim)
{
    // Returns -1 for a missing or stopped animation, so callers never pass a stale phase.
    return anim && anim->state() == QAbstractAnimation::Running ? anim->currentValue().toReal() : -1.0;
}

// Icon button whose glyph follows the theme: it re-renders on palette changes.
class ThemedIconButton : public QToolButton {
public:
    ThemedIconButton(const QString& glyph, int glyphSize, QWidget* parent)
        : QToolButton(parent), glyph_(glyph), glyphSize_(glyphSize)
    {
        refresh();
    }
    void setGlyph(const QString& glyph)
    {
        if (glyph == glyph_) return;
        glyph_ = glyph;
        refresh();
    }
    QString glyph() const { return glyph_; }
    void refresh()
    {
        const AppTheme& t = AppThemes::current();
        QIcon icon;
        // Separate Normal and Disabled pixmaps let the button dim its glyph when disabled without
        // extra code.
        icon.addPixmap(Icons::icon(glyph_, toneColor(Tone::icon, t), glyphSize_).pixmap(glyphSize_), QIcon::Normal);
        icon.addPixmap(Icons::icon(glyph_, disabledContent(t), glyphSize_).pixmap(glyphSize_), QIcon::Disabled);
        setIcon(icon);
    }

protected:
    void changeEvent(QEvent* e) override
    {
        QToolButton::changeEvent(e);
        if (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange) refresh();
    }
    void paintEvent(QPaintEvent* e) override
    {
        QToolButton::paintEvent(e);
        if (KitPaint::showsFocus(this)) {
            QPainter p(this);
            // The ring radius is half the shorter side, matching the round shape set in
            // makeIconButton.
            KitPaint::drawFocusRing(p, rect(), std::min(width(), height()) / 2.0, AppThemes::current().primary);
        }
    }

private:
    QString glyph_;
    int glyphSize_;
};
}  // namespace

QString variantName(ButtonKind kind)
{
    switch (kind) {
    case ButtonKind::Filled: return QStringLiteral("filled");
    case ButtonKind::Tonal: return QStringLiteral("tonal");
    case ButtonKind::Outlined: return QStringLiteral("outlined");
    case ButtonKind::Text: return QStringLiteral("text");
    case ButtonKind::Danger: return QStringLiteral("danger");
    }
    return QStringLiteral("filled");
}

QPushButton* makeButton(ButtonKind kind, const QString& text, const QString& glyph, QWidget* parent)
{
    return new SpinnerButton(kind, text, glyph, parent);
}

QToolButton* makeIconButton(const QString& glyph, const QString& tooltip, QWidget* parent, int size, int glyphSize)
{
    auto* b = new ThemedIconButton(glyph, glyphSize, parent);
    b->setToolTip(tooltip);
    b->setAccessibleName(tooltip);
    b->setAutoRaise(true);
    b->setFixedSize(size, size);
    b->setIconSize(QSize(glyphSize, glyphSize));
    b->setCursor(Qt::PointingHandCursor);
    // Tab focus only: a mouse click does not move focus onto these buttons.
    b->setFocusPolicy(Qt::TabFocus);
    b->setProperty("round", true);
    return b;
}

void setIconButtonGlyph(QToolButton* button, const QString& glyph)
{
    // Tool buttons not made by makeIconButton fail the cast and are left unchanged.
    if (auto* b = dynamic_cast<ThemedIconButton*>(button)) b->setGlyph(glyph);
}

// ---------------------------------------------------------------- BusySpinner

BusySpinner::BusySpinner(int size, QWidget* parent) : QWidget(parent), anim_(makeSpinAnimation(this))
{
    setFixedSize(size, size);
    // Clicks pass through to whatever lies beneath the spinner.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(anim_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    // The animation setting can change while the spinner runs.
    connect(&SettingsController::instance(), &SettingsController::changed, this, [this] {
        sync();
        update();
    });
}

void BusySpinner::setRunning(bool running)
{
    if (running == running_) return;
    running_ = running;
    setAccessibleDescription(running ? QStringLiteral("加载中") : QString());
    sync();
    update();
}

bool BusySpinner::isAnimating() const { return anim_->state() == QAbstractAnimation::Running; }

// The animation runs only when the spinner is both running and shown, so a hidden or minimised
// spinner does not keep ticking.
void BusySpinner::sync() { syncAnimation(anim_, running_ && shown_); }

void BusySpinner::showEvent(QShowEvent*)
{
    shown_ = true;
    sync();
}

// Also sent when the window is minimised, while isVisible() stays true.
void BusySpinner::hideEvent(QHideEvent*)
{
    shown_ = false;
    sync();
}

void BusySpinner::paintEvent(QPaintEvent*)
{
    // A stopped spinner paints nothing and leaves its space empty.
    if (!running_) return;
    QPainter p(this);
    const qreal side = std::min(width(), height());
    const QRectF square((width() - side) / 2, (height() - side) / 2, side, side);
    // The arc sits in a centred square with a pen of a tenth of the side, at least 2: side 24
    // gives 2.4, side 16 gives 2.
    KitPaint::drawBusyArc(p, square, AppThemes::current().primary, phaseOf(anim_), std::max(2.0, side / 10));
}

// -------------------------------------------------------------- SpinnerButton

SpinnerButton::SpinnerButton(ButtonKind kind, const QString& text, const QString& glyph, QWidget* parent)
    : QPushButton(text, parent), kind_(kind), glyph_(glyph)
{
    setProperty("variant", variantName(kind));
    setCursor(Qt::PointingHandCursor);
    // With text the icon box is 18 + 5 = 23 px wide; refresh draws in its left 18 px, so the 5
    // transparent px widen the gap before the text.
    setIconSize(QSize(kButtonGlyph + (text.isEmpty() ? 0 : kGlyphGap), kButtonGlyph));
    if (!text.isEmpty()) setAccessibleName(text);
    refresh();
}

void SpinnerButton::setGlyph(const QString& glyph)
{
    if (glyph == glyph_) return;
    glyph_ = glyph;
    refresh();
}

void SpinnerButton::setSpinning(bool on)
{
    if (on == spinning_) return;
    spinning_ = on;
    // The animation and its two connections are created once, on the first spin, and kept, so
    // later toggles add no duplicate connections.
    if (on && !spin_) {
        spin_ = makeSpinAnimation(this);
        // Each animation step rebuilds the whole icon, which is what makes the arc turn.
        connect(spin_, &QVariantAnimation::valueChanged, this, [this] { refresh(); });
        connect(&SettingsController::instance(), &SettingsController::changed, this, [this] {
            syncAnimation(spin_, spinning_);
            refresh();
        });
    }
    if (spin_) syncAnimation(spin_, on);
    refresh();
}

bool SpinnerButton::isAnimating() const { return spin_ && spin_->state() == QAbstractAnimation::Running; }

void SpinnerButton::changeEvent(QEvent* e)
{
    QPushButton::changeEvent(e);
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange) refresh();
}

void SpinnerButton::paintEvent(QPaintEvent* e)
{
    QPushButton::paintEvent(e);
    if (!KitPaint::showsFocus(this)) return;
    const AppTheme& t = AppThemes::current();
    QPainter p(this);
    // Half the height, capped at 20: a 36 px button gets 18, and the inner ring, inset 2 px, uses
    // 16.
    const qreal radius = std::min<qreal>(20, height() / 2.0);
    // On a filled surface the ring sits inside in the content colour; on the
    // light kinds it traces the edge in the primary colour.
    if (kind_ == ButtonKind::Filled || kind_ == ButtonKind::Danger)
        KitPaint::drawFocusRing(p, QRectF(rect()).adjusted(2, 2, -2, -2), radius - 2, contentColor(kind_, t));
    else
        KitPaint::drawFocusRing(p, rect(), radius, t.primary);
}

void SpinnerButton::refresh()
{
    // Not spinning and no glyph means no icon at all, so text-only buttons draw none.
    if (!spinning_ && glyph_.isEmpty()) {
        setIcon(QIcon());
        return;
    }
    const AppTheme& t = AppThemes::current();
    const QSize size = iconSize();
    // Pixmaps are made at the device pixel ratio, never below 1, so glyphs stay sharp on
    // high-density screens.
    const qreal dpr = std::max<qreal>(1.0, devicePixelRatioF());
    const qreal phase = phaseOf(spin_);
    // The 18 px square sits at the left of the icon box, centred vertically.
    const QRectF square(0, (size.height() - kButtonGlyph) / 2.0, kButtonGlyph, kButtonGlyph);
    QIcon icon;
    for (const auto& [mode, color] : {std::pair{QIcon::Normal, contentColor(kind_, t)}, std::pair{QIcon::Disabled, disabledContent(t)}}) {
        QPixmap pm(size * dpr);
        pm.setDevicePixelRatio(dpr);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        if (spinning_) {
            // Inset by 1 px per side so the 2 px arc stays inside the pixmap.
            KitPaint::drawBusyArc(p, square.adjusted(1, 1, -1, -1), color, phase, 2.0);
        } else {
            p.setRenderHint(QPainter::TextAntialiasing);
            p.setPen(color);
            p.setFont(Icons::font(kButtonGlyph));
            p.drawText(square, Qt::AlignCenter, Icons::glyph(glyph_));
        }
        p.end();
        icon.addPixmap(pm, mode);
    }
    setIcon(icon);
}
