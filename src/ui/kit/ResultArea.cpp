/*
 * Provides the shared monospace font, the request failure message, and a read-only text box whose
 * colours follow an error flag. Each show or clear call sets the flag and the text, then restyle
 * rebuilds the style sheet from the current theme; palette changes restyle it again.
 */
#include "ui/kit/ResultArea.h"
#include "core/AppTheme.h"
#include <QEvent>
#include <QFontDatabase>

QFont monospaceFont(int pointSize)
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Families are tried in this order; the system's fixed font family is the last fallback.
    f.setFamilies({QStringLiteral("JetBrains Mono"), QStringLiteral("Cascadia Mono"), QStringLiteral("Consolas"),
                   QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Noto Sans Mono CJK SC"), f.family()});
    f.setStyleHint(QFont::Monospace);
    f.setPointSize(pointSize);
    return f;
}

QString requestFailureText(const QString& message) { return QStringLiteral("请求异常: ") + message; }

ResultArea::ResultArea(const QString& placeholder, QWidget* parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setPlaceholderText(placeholder);
    setFont(monospaceFont());
    setObjectName(QStringLiteral("resultArea"));
    restyle();
}

void ResultArea::showResult(const QString& text)
{
    error_ = false;
    setPlainText(text);
    restyle();
}

void ResultArea::showError(const QString& text)
{
    error_ = true;
    setPlainText(text);
    restyle();
}

void ResultArea::clearResult()
{
    error_ = false;
    clear();
    restyle();
}

void ResultArea::changeEvent(QEvent* e)
{
    QPlainTextEdit::changeEvent(e);
    // A palette change such as a theme switch re-applies the theme colours, except while restyle
    // is running, so setting the style sheet cannot re-enter it.
    if (e->type() == QEvent::PaletteChange && !restyling_) restyle();
}

void ResultArea::restyle()
{
    restyling_ = true;
    const AppTheme& t = AppThemes::current();
    // The error state colours both border and text; colours go in as #AARRGGBB so their alpha is
    // kept.
    const QColor border = error_ ? t.error : t.outlineVariant;
    const QColor fg = error_ ? t.error : t.onSurface;
    setStyleSheet(QStringLiteral("QPlainTextEdit#resultArea{border:1px solid %1;border-radius:12px;padding:8px;"
                                 "background:%2;color:%3;}")
                      .arg(border.name(QColor::HexArgb), t.surfaceContainerLow.name(QColor::HexArgb),
                           fg.name(QColor::HexArgb)));
    restyling_ = false;
}
