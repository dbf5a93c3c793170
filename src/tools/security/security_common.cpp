/*
 * Builds the shared UI pieces used by the security screens: a scrolling page column, a
 * theme-change hook, label colouring, wrap-friendly text, captions, and two custom-painted
 * widgets. onThemeChange runs its callback once straight away and then hands it to a ThemeHook
 * child that runs it again on palette or style changes. caption and Banner both colour their text
 * through setTextColor. Banner and ScoreBar keep only what set() stores and read theme colours
 * while painting, so a repaint after a theme switch picks up the new colours.
 */
#include "tools/security/security_common.h"
#include "core/AppTheme.h"
#include "core/Dimensions.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/Surfaces.h"
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace security {

// Nests the layers as screen, outer layout, scroll area, page, row, content and the returned
// column. With maxWidth > 0 the two side stretches split whatever width is left once content
// reaches its maximum, which centres the column.
QVBoxLayout* scrollingColumn(QWidget* screen, int maxWidth)
{
    auto* outer = new QVBoxLayout(screen);
    outer->setContentsMargins(0, 0, 0, 0);
    QScrollArea* scroll = makePageScroll(screen);
    outer->addWidget(scroll);
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(Dimensions::toolPadding(1000));
    auto* content = new QWidget(page);
    if (maxWidth > 0) {
        content->setMaximumWidth(maxWidth);
        row->addStretch(1);
        row->addWidget(content, 100);
        row->addStretch(1);
    } else {
        row->addWidget(content);
    }
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Dimensions::kToolSpacing);
    // Making the page resizable lets it follow the viewport width, so the row's stretches can
    // centre the column instead of the page keeping its size hint.
    scroll->setWidget(page);
    scroll->setWidgetResizable(true);
    return column;
}

namespace {
class ThemeHook : public QObject {
public:
    // The hook is the widget's child, so it and the callback are destroyed with the widget.
    ThemeHook(QWidget* w, std::function<void()> f) : QObject(w), apply_(std::move(f)) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::ApplicationPaletteChange || e->type() == QEvent::StyleChange) apply_();
        // Returning false lets the widget still receive and handle the event.
        return false;
    }

private:
    std::function<void()> apply_;
};
}  // namespace

void onThemeChange(QWidget* widget, std::function<void()> apply)
{
    apply();
    // Ownership passes to `widget` through the QObject parent given in ThemeHook's constructor.
    new ThemeHook(widget, std::move(apply));
}

void setTextColor(QLabel* label, const QColor& color)
{
    QPalette p = label->palette();
    // Returns early when the colour already matches, which matters because Banner::paintEvent
    // calls this on every paint.
    if (p.color(QPalette::WindowText) == color) return;
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
}

QString wrappable(const QString& text)
{
    QString out;
    out.reserve(text.size() * 2);
    for (QChar c : text) {
        // Adds a separator before every character except the first, so "abc" becomes a, ZWSP, b,
        // ZWSP, c (2n-1 characters, within the 2n reserved). Empty input gives an empty string.
        if (!out.isEmpty()) out += QChar(0x200B);
        out += c;
    }
    return out;
}

QLabel* caption(const QString& text, QWidget* parent, bool primary)
{
    auto* label = new QLabel(text, parent);
    label->setProperty("textStyle", "subtitle");
    // Only primary captions get a hook; the others keep the colour given by the "subtitle" style.
    if (primary) onThemeChange(label, [label] { setTextColor(label, AppThemes::current().primary); });
    return label;
}

Banner::Banner(QWidget* parent) : QWidget(parent), icon_(new GlyphLabel(QString(), 20, Tone::success, this)),
    label_(new QLabel(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(10);
    row->addWidget(icon_);
    row->addWidget(label_, 1);
}

void Banner::set(Kind kind, const QString& glyph, const QString& text)
{
    kind_ = kind;
    icon_->setGlyph(glyph);
    icon_->setTone(kind == Kind::Success ? Tone::success : Tone::error);
    label_->setText(text);
    update();
}

QString Banner::text() const { return label_->text(); }

void Banner::paintEvent(QPaintEvent*)
{
    const AppTheme& t = AppThemes::current();
    const QColor c = kind_ == Kind::Success ? t.success() : t.error;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(AppThemes::withAlpha(c, 90), 1));
    // The border uses alpha 90; the fill uses alpha 26 on light themes and 40 otherwise.
    p.setBrush(AppThemes::withAlpha(c, t.light ? 26 : 40));
    // The half-pixel inset keeps the 1px border inside the widget instead of being clipped at its
    // edges.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    setTextColor(label_, c);
}

ScoreBar::ScoreBar(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(6);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ScoreBar::set(double value, const QColor& color)
{
    // Out-of-range input is clamped, so 1.4 fills fully and -0.2 shows the empty track.
    value_ = std::clamp(value, 0.0, 1.0);
    color_ = color;
    update();
}

void ScoreBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF r = rect();
    p.setBrush(AppThemes::current().surfaceContainerHighest);
    p.drawRoundedRect(r, 3, 3);
    // At zero only the track is drawn. Radius 3 on the fixed 6px height gives rounded ends.
    if (value_ > 0) {
        p.setBrush(color_);
        p.drawRoundedRect(QRectF(r.left(), r.top(), r.width() * value_, r.height()), 3, 3);
    }
}

}  // namespace security
