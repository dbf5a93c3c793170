#pragma once
// Labels and text helpers every tool screen shares.
#include "ui/kit/Glyph.h"
#include <QLabel>
#include <functional>

class QPlainTextEdit;

// The text of a plain-text editor exactly as typed: no-break spaces stay
// (toPlainText() would turn them into spaces) and paragraph separators become
// line feeds. A line separator (Shift+Enter, or one in pasted text) stays as
// it is for tools that work on the exact characters (hashes, codecs), or
// becomes a line feed for the text tools, which count and convert lines.
enum class LineSeparators { Keep, AsLineFeed };
QString rawText(const QPlainTextEdit* edit, LineSeparators separators = LineSeparators::Keep);

// A plain-text label (text from outside is never read as rich text) in a text
// style ("" or nullptr: the body text). maxLines < 0 keeps it on one line;
// otherwise it wraps, at most maxLines lines high (0: no limit).
QLabel* plainText(const QString& text, QWidget* parent, const char* textStyle = nullptr, int maxLines = 0);
// A wrapping plain-text label that can be selected by mouse: values and
// messages a user may want to copy.
QLabel* valueText(const QString& text, QWidget* parent, const char* textStyle = nullptr);

// A section heading ("哈希校验", "密码长度: 16"); `primary` draws it in the
// theme's primary colour.
QLabel* makeSectionTitle(const QString& text, QWidget* parent, bool primary = false);

// The text with zero-width spaces between its characters, so a label can wrap
// a long run without spaces (a digest, a password) instead of growing wider.
QString wrappable(const QString& text);

// Runs `apply` now and again whenever the application's theme changes, for
// colours that the style sheet cannot give (primary-coloured labels, icons).
void onThemeChange(QWidget* widget, std::function<void()> apply);
// Sets the label's text colour (kept across re-theming by onThemeChange).
void setTextColor(QLabel* label, const QColor& color);

// A plain-text label drawn in a theme tone, following re-theming. It takes no
// text style (a style-sheet style would override the tone); set its font.
class ToneLabel : public QLabel {
public:
    ToneLabel(const QString& text, Tone tone, QWidget* parent);
    void setTone(Tone tone);

protected:
    void changeEvent(QEvent* e) override;

private:
    void recolour();
    Tone tone_;
};

// A label that shows its text on one line, cut with an ellipsis when too
// long; the whole text is its tooltip.
class ElidedLabel : public QLabel {
public:
    explicit ElidedLabel(QWidget* parent, const char* textStyle = nullptr);
    void setFullText(const QString& text);
    QString fullText() const { return full_; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void updateText();
    QString full_;
};
