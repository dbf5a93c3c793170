/*
 * Supplies the pieces the developer codec screens share: an editor that sizes itself to its line
 * count, a shrunken bold font, the pill-shaped badge drawn with it, and the generic codec screen.
 * The screen fills its action list and its buttons in the same order, so a button's index picks
 * its action. Pressing a button hands the input text and that action's function to a background
 * runner, then shows the returned text or the error in the result panel. All buttons stay disabled
 * while the runner is busy.
 */
#include "tools/dev/codec_common.h"
#include "ui/kit/Labels.h"
#include "core/AppTheme.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/ResultArea.h"
#include "ui/kit/ResultPanel.h"
#include "ui/kit/TwoPaneLayout.h"
#include "ui/kit/WorkerRunner.h"
#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

namespace codecui {

QPlainTextEdit* codeEditor(const QString& objectName, const QString& placeholder, int maxLines, QWidget* parent)
{
    auto* editor = new QPlainTextEdit(parent);
    editor->setObjectName(objectName);
    editor->setPlaceholderText(placeholder);
    editor->setFont(monospaceFont(13));
    editor->setTabChangesFocus(false);
    if (maxLines > 0) {
        // The height is the block count clamped to 1..maxLines, plus document margins, frame and a
        // fixed 24 px. For example, line spacing 18, 3 blocks, margin 4 and frame 1 give 54 + 8 +
        // 2 + 24 = 88 px.
        auto fit = [editor, maxLines] {
            const int line = QFontMetrics(editor->font()).lineSpacing();
            // Blocks, not wrapped lines: counting them costs nothing on a huge paste.
            const int lines = std::clamp(editor->document()->blockCount(), 1, maxLines);
            editor->setFixedHeight(lines * line + 2 * int(editor->document()->documentMargin()) + 2 * editor->frameWidth() + 24);
        };
        QObject::connect(editor->document(), &QTextDocument::blockCountChanged, editor, fit);
        // Called once here so the editor has its one-line height before any text arrives.
        fit();
    }
    return editor;
}

QFont smallBold(QFont f)
{
    // A font carries either a point size or a pixel size, and either is scaled to 85 %. Pixel
    // sizes are rounded down and kept at 9 or more, so 14 px becomes 11 and 10 px becomes 9. With
    // neither size set, only boldness changes.
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * 0.85);
    else if (f.pixelSize() > 0)
        f.setPixelSize(std::max(9, f.pixelSize() * 85 / 100));
    f.setBold(true);
    return f;
}

Badge::Badge(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setAlignment(Qt::AlignCenter);
    setFont(smallBold(font()));
}

QSize Badge::sizeHint() const
{
    const QFontMetrics fm(font());
    // This adds sixteen pixels of width and six of height around the text. The regex screen's
    // match cards draw their "#n" badge with the same sums.
    return {fm.horizontalAdvance(text()) + 16, fm.height() + 6};
}

void Badge::paintEvent(QPaintEvent*)
{
    const AppTheme& t = AppThemes::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(t.secondaryContainer);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    p.setPen(t.onSecondaryContainer);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, text());
}

}  // namespace codecui

namespace {
struct CodecOutcome {
    ResultText result;
    QString error;
};
}  // namespace

CodecScreen::CodecScreen(const QString& placeholder, const QList<Action>& actions, QWidget* parent)
    : QWidget(parent), actions_(actions), runner_(new WorkerRunner(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(QMargins());
    auto* frame = new TwoPaneLayout(this);
    layout->addWidget(frame);
    frame->setStretch(1, 1);

    input_ = codecui::codeEditor(QStringLiteral("codecInput"), placeholder, 0, this);
    frame->setInput(input_);
    for (int i = 0; i < actions_.size(); ++i) {
        const Action& a = actions_[i];
        auto* b = new SpinnerButton(a.kind, a.text, a.glyph);
        b->setObjectName(a.objectName);
        frame->actions()->addWidget(b);
        buttons_ << b;
        // The lambda captures the index, not the action; actions_ and buttons_ are filled in step,
        // so the index picks both.
        connect(b, &QPushButton::clicked, this, [this, i] { start(i); });
    }
    frame->actions()->addStretch(1);
    result_ = new ResultPanel(QStringLiteral("结果将显示在这里"));
    result_->setWrap(true);
    frame->setResult(result_);
    connect(result_, &ResultPanel::cleared, input_, &QPlainTextEdit::clear);
    // A disabled button passes its focus to the next control, so focus is moved to the input
    // before the buttons are disabled.
    connect(runner_, &WorkerRunner::busyChanged, this, [this](bool busy) {
        for (SpinnerButton* b : buttons_)
            if (busy && b->hasFocus()) input_->setFocus(Qt::OtherFocusReason);
        for (SpinnerButton* b : buttons_) b->setEnabled(!busy);
    });
}

QString CodecScreen::output() const { return result_->text(); }
bool CodecScreen::isError() const { return result_->isError(); }

void CodecScreen::start(int index)
{
    if (runner_->isBusy()) return;
    const Action& a = actions_[index];
    QString text = rawText(input_);
    // Decoding trims first, so white space alone counts as empty for decode actions. Encode
    // actions take the raw text, white space included.
    if (a.decode) text = text.trimmed();
    if (text.isEmpty()) return;
    SpinnerButton* button = buttons_[index];
    button->setSpinning(true);
    const bool decode = a.decode;
    runner_->run(
        [run = a.run, text] {
            CodecOutcome o;
            QString full = run(text, o.error);
            if (o.error.isNull()) o.result = ResultText::of(std::move(full));
            return o;
        },
        [this, button, decode](CodecOutcome o) {
            button->setSpinning(false);
            if (!o.error.isNull())
                result_->setError((decode ? QStringLiteral("解码失败: ") : QStringLiteral("编码失败: ")) + o.error);
            else
                result_->setResult(o.result);
        },
        [this, button, decode](const QString& message) {
            button->setSpinning(false);
            result_->setError((decode ? QStringLiteral("解码失败: ") : QStringLiteral("编码失败: ")) + message);
        });
}
