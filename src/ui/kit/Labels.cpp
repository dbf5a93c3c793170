/*
 * Builds plain-text labels and text helpers, and keeps colours the style sheet cannot set in step
 * with the theme. onThemeChange runs a callback at once and again from an event filter on palette
 * or style changes. ToneLabel does the same from its own changeEvent. Both colour text through
 * setTextColor's palette. ElidedLabel keeps the full text and re-elides it on each resize, showing
 * the full text as its tooltip.
 */
#include "ui/kit/Labels.h"
#include "ui/kit/ToolTips.h"
#include "core/AppTheme.h"
#include <QEvent>
#include <QPlainTextEdit>
#include <QTextDocument>

QString rawText(const QPlainTextEdit* edit, LineSeparators separators)
{
    QString text = edit->document()->toRawText();
    // Paragraph breaks always become line feeds; line separators change only on request.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    if (separators == LineSeparators::AsLineFeed) text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

QLabel* plainText(const QString& text, QWidget* parent, const char* textStyle, int maxLines)
{
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    if (textStyle && *textStyle) l->setProperty("textStyle", QString::fromLatin1(textStyle));
    // maxLines -1 keeps one line, 0 wraps with no height cap, and 3 caps the label at three line
    // spacings plus 2 px.
    if (maxLines >= 0) l->setWordWrap(true);
    if (maxLines > 0) {
        l->ensurePolished();  // the style sheet's font
        l->setMaximumHeight(l->fontMetrics().lineSpacing() * maxLines + 2);
    }
    return l;
}

QLabel* valueText(const QString& text, QWidget* parent, const char* textStyle)
{
    QLabel* l = plainText(text, parent, textStyle);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

QLabel* makeSectionTitle(const QString& text, QWidget* parent, bool primary)
{
    auto* label = new QLabel(text, parent);
    label->setProperty("textStyle", QStringLiteral("subtitle"));
    if (primary) onThemeChange(label, [label] { setTextColor(label, AppThemes::current().primary); });
    return label;
}

QString wrappable(const QString& text)
{
    QString out;
    out.reserve(text.size() * 2);
    for (QChar c : text) {
        // The separator goes only between characters, never at the start or end: "ab" becomes a,
        // U+200B, b.
        if (!out.isEmpty()) out += QChar(0x200B);
        out += c;
    }
    return out;
}

namespace {
class ThemeHook : public QObject {
public:
    // Parented to the widget, so the hook and its callback are deleted with it.
    ThemeHook(QWidget* w, std::function<void()> f) : QObject(w), apply_(std::move(f)) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Reacts to the same two events as ToneLabel::changeEvent.
        if (e->type() == QEvent::ApplicationPaletteChange || e->type() == QEvent::StyleChange) apply_();
        return false;
    }

private:
    std::function<void()> apply_;
};
}  // namespace

void onThemeChange(QWidget* widget, std::function<void()> apply)
{
    apply();
    new ThemeHook(widget, std::move(apply));
}

void setTextColor(QLabel* label, const QColor& color)
{
    QPalette p = label->palette();
    // An unchanged colour returns early, so repeated theme callbacks leave the palette alone.
    if (p.color(QPalette::WindowText) == color) return;
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
}

ToneLabel::ToneLabel(const QString& text, Tone tone, QWidget* parent) : QLabel(text, parent), tone_(tone)
{
    setTextFormat(Qt::PlainText);
    recolour();
}

void ToneLabel::setTone(Tone tone)
{
    tone_ = tone;
    recolour();
}

void ToneLabel::changeEvent(QEvent* e)
{
    // The base handler runs first, and the recolour follows for theme-related changes only.
    QLabel::changeEvent(e);
    if (e->type() == QEvent::StyleChange || e->type() == QEvent::ApplicationPaletteChange) recolour();
}

void ToneLabel::recolour() { setTextColor(this, toneColor(tone_, AppThemes::current())); }

ElidedLabel::ElidedLabel(QWidget* parent, const char* textStyle) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    if (textStyle && *textStyle) setProperty("textStyle", QString::fromLatin1(textStyle));
    // The ignored horizontal policy lets layouts shrink the label below its text width; updateText
    // then elides the text to fit.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QString plainToolTip(const QString& text)
{
    // Text Qt would render as rich text is escaped and wrapped in a pre-wrap paragraph, so it
    // shows literally with its spacing kept. Other text is returned as it is.
    if (!Qt::mightBeRichText(text)) return text;
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

void ElidedLabel::setFullText(const QString& text)
{
    full_ = text;
    setToolTip(plainToolTip(text));
    updateText();
}

void ElidedLabel::resizeEvent(QResizeEvent* e)
{
    QLabel::resizeEvent(e);
    updateText();
}

// Re-elides from full_ at the current width, so widening the label restores cut text.
void ElidedLabel::updateText() { setText(fontMetrics().elidedText(full_, Qt::ElideRight, qMax(0, width()))); }
