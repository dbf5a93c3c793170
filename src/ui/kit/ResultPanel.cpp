/*
 * Shows a tool's result in a rounded, theme-painted panel while keeping the full text apart from
 * what is displayed. Each setter stores the whole text in full_ and passes a display string to
 * display, which sets wrapping, text, copy-button visibility and colours; copying always uses
 * full_. Large results are cut by the static previewOf, which a worker can run through
 * ResultText::of. Error mode hides copying and uses the error colour.
 */
#include "ui/kit/ResultPanel.h"
#include "core/AppTheme.h"
#include "ui/kit/ResultArea.h"
#include "ui/kit/Snackbar.h"
#include "ui/kit/Buttons.h"
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// A text view lays out every line it holds on the UI thread, which takes seconds
// for a result of several MB (and far longer for one long line): the panel shows
// at most this much of a result.
constexpr qsizetype kPreviewChars = 256 * 1024;
constexpr qsizetype kPreviewLineChars = 20000;

// Cuts before `end` without splitting a surrogate pair.
qsizetype safeCut(const QString& text, qsizetype end)
{
    // If end falls on the low half of a pair, the cut moves back one so the high half goes too:
    // end 20000 on a low surrogate gives 19999.
    return end < text.size() && end > 0 && text[end].isLowSurrogate() ? end - 1 : end;
}
}  // namespace

QString ResultPanel::previewOf(const QString& text)
{
    // Anything up to 20,000 characters is returned as is, whatever its line structure.
    if (text.size() <= kPreviewLineChars) return text;
    QString out;
    bool cut = false;
    qsizetype pos = 0;
    // Copies line by line until the output reaches 256 K characters; the last line added may push
    // it past that by up to 20,000 characters and a marker.
    while (pos < text.size() && out.size() < kPreviewChars) {
        qsizetype nl = text.indexOf(u'\n', pos);
        if (nl < 0) nl = text.size();
        // A line over the limit keeps its first 20,000 characters and gets " …": one
        // 300,000-character line with no newline gives those characters, the mark and the closing
        // note.
        if (nl - pos > kPreviewLineChars) {
            out += QStringView(text).mid(pos, safeCut(text, pos + kPreviewLineChars) - pos);
            out += QStringLiteral(" …");
            cut = true;
        } else {
            out += QStringView(text).mid(pos, nl - pos);
        }
        if (nl < text.size()) out += u'\n';
        pos = nl + 1;
    }
    // The note is added only when a line was cut or text was left over; a text that fit entirely
    // comes back unchanged.
    if (cut || pos < text.size())
        out += QStringLiteral("\n…（结果共 %L1 个字符，这里只显示开头部分；点“复制结果”可复制全部内容）").arg(text.size());
    return out;
}

void ResultPanel::addHeaderWidget(QWidget* widget)
{
    header_->insertWidget(header_->indexOf(copyButton_), widget);
}

ResultText ResultText::of(QString full)
{
    ResultText r;
    // The preview is taken before full is moved from, which would leave it empty.
    r.preview = ResultPanel::previewOf(full);
    r.full = std::move(full);
    return r;
}

ResultPanel::ResultPanel(const QString& placeholder, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("resultPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 4, 1, 1);
    layout->setSpacing(0);

    auto* header = header_ = new QHBoxLayout;
    header->setContentsMargins(14, 0, 6, 0);
    header->setSpacing(2);
    caption_ = new QLabel(QStringLiteral("结果"), this);
    caption_->setObjectName(QStringLiteral("resultCaption"));
    caption_->setProperty("textStyle", QStringLiteral("caption"));
    copyButton_ = makeIconButton(QStringLiteral("content_copy"), QStringLiteral("复制结果"), this, 32, 18);
    copyButton_->setObjectName(QStringLiteral("copyButton"));
    clearButton_ = makeIconButton(QStringLiteral("delete_outline"), QStringLiteral("清空"), this, 32, 18);
    clearButton_->setObjectName(QStringLiteral("clearButton"));
    header->addWidget(caption_, 1);
    header->addWidget(copyButton_);
    header->addWidget(clearButton_);
    layout->addLayout(header);

    view_ = new QPlainTextEdit(this);
    view_->setObjectName(QStringLiteral("resultText"));
    view_->setReadOnly(true);
    view_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    view_->setPlaceholderText(placeholder);
    view_->setFont(monospaceFont());
    view_->setFrameShape(QFrame::NoFrame);
    view_->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(view_, 1);

    connect(copyButton_, &QToolButton::clicked, this, &ResultPanel::copyAll);
    connect(clearButton_, &QToolButton::clicked, this, [this] {
        clear();
        emit cleared();
    });
    display(QString(), false);
}

void ResultPanel::setResult(const ResultText& result)
{
    full_ = result.full;
    // A ResultText with a null preview, such as one built by hand, gets its preview made here on
    // the UI thread.
    display(result.preview.isNull() ? previewOf(result.full) : result.preview, false);
}

void ResultPanel::setResult(const QString& text)
{
    full_ = text;
    display(previewOf(text), false);
}

void ResultPanel::setError(const QString& message)
{
    // The message is kept in full_, but with the error flag hasResult is false, so copy is hidden
    // and copyAll does nothing.
    full_ = message;
    display(message, true);
}

void ResultPanel::clear()
{
    full_.clear();
    display(QString(), false);
}

void ResultPanel::setCaption(const QString& caption) { caption_->setText(caption); }

void ResultPanel::setWrap(bool wrap)
{
    wrap_ = wrap;
    // Redisplays the text already shown with the current error state, so only the wrap mode
    // changes.
    display(view_->toPlainText(), error_);
}

QToolButton* ResultPanel::addHeaderButton(const QString& glyph, const QString& tooltip)
{
    QToolButton* button = makeIconButton(glyph, tooltip, this, 32, 18);
    // Each button lands just before copy, so several appear in the order they were added.
    header_->insertWidget(header_->indexOf(copyButton_), button);
    return button;
}

void ResultPanel::setClearable(bool clearable)
{
    clearable_ = clearable;
    clearButton_->setVisible(clearable);
}

void ResultPanel::display(const QString& displayed, bool error)
{
    error_ = error;
    // Messages always wrap; results keep their lines unless the screen asks.
    view_->setLineWrapMode(wrap_ || error ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    view_->setPlainText(displayed);
    copyButton_->setVisible(hasResult());
    restyle();
}

void ResultPanel::copyAll()
{
    if (hasResult()) copyWithNotice(this, full_);
}

void ResultPanel::restyle()
{
    // The flag keeps changeEvent from restyling again while the style sheet is applied; update
    // repaints the border in the new colour.
    restyling_ = true;
    const AppTheme& t = AppThemes::current();
    view_->setStyleSheet(QStringLiteral("QPlainTextEdit{background:transparent;border:none;padding:4px 10px 8px 10px;color:%1;}")
                             .arg((error_ ? t.error : t.onSurface).name(QColor::HexArgb)));
    restyling_ = false;
    update();
}

void ResultPanel::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::PaletteChange && !restyling_) restyle();
}

void ResultPanel::paintEvent(QPaintEvent*)
{
    const AppTheme& t = AppThemes::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(error_ ? t.error : t.outlineVariant, 1));
    p.setBrush(t.surfaceContainerLow);
    // The half-pixel inset keeps the 1 px pen on pixel centres inside the widget; the 1 px layout
    // margins keep the view off this border.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}
