/*
 * Runs the JSON formatter screen: the input box, a row of actions and the result area. start turns
 * away a blank input, marks the screen busy and hands the text to the worker. Exactly one of the
 * worker's two callbacks, the result or the failure message, ends the busy state and goes through
 * setOutput, which keeps the whole text for copying while the result area shows only previewOf it.
 * updateControls derives the enabled and visible buttons from busy_, output_ and error_, so each
 * state change ends by calling it.
 */
#include "tools/json_formatter.h"
#include "controller/SettingsController.h"
#include "core/AppTheme.h"
#include "core/Icons.h"
#include "logic/json_format.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/ResultArea.h"
#include "ui/kit/Snackbar.h"
#include "ui/kit/WorkerRunner.h"
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>

namespace {
// A text view lays out every line it holds on the UI thread, which takes seconds
// for a result of several MB (and far longer for one long line). The result area
// therefore shows at most this much of a result; "复制结果" copies all of it.
constexpr qsizetype kPreviewChars = 256 * 1024;
// A line longer than this is shortened in the preview, because one long line alone is slow to lay
// out.
constexpr qsizetype kPreviewLineChars = 20000;

// Cuts before `end` without splitting a surrogate pair.
qsizetype safeCut(const QString& text, qsizetype end)
{
    // A low surrogate at the cut point is the second half of a pair, so the cut moves back one so
    // the pair is dropped whole.
    return end < text.size() && end > 0 && text[end].isLowSurrogate() ? end - 1 : end;
}
}  // namespace

QString JsonFormatterTool::previewOf(const QString& text)
{
    // Any text of at most kPreviewLineChars is shown whole, since neither limit can be reached.
    if (text.size() <= kPreviewLineChars) return text;
    QString out;
    bool cut = false;
    qsizetype pos = 0;
    // The size limit is checked only between lines, so the preview can go past it by up to one
    // line.
    while (pos < text.size() && out.size() < kPreviewChars) {
        qsizetype nl = text.indexOf(u'\n', pos);
        if (nl < 0) nl = text.size();
        if (nl - pos > kPreviewLineChars) {
            // Worked case: for a single line of 30000 characters, the first 20000 are kept, " …"
            // is added, and pos moves past the end, so the closing note is added too.
            out += QStringView(text).mid(pos, safeCut(text, pos + kPreviewLineChars) - pos);
            out += QStringLiteral(" …");
            cut = true;
        } else {
            out += QStringView(text).mid(pos, nl - pos);
        }
        if (nl < text.size()) out += u'\n';
        pos = nl + 1;
    }
    // The note appears when a line was shortened or lines were left out, and it gives the full
    // length.
    if (cut || pos < text.size())
        out += QStringLiteral("\n…（结果共 %L1 个字符，这里只显示开头部分；点“复制结果”可复制全部内容）").arg(text.size());
    return out;
}

JsonFormatterTool::JsonFormatterTool(QWidget* parent) : QWidget(parent), runner_(new WorkerRunner(this))
{
    setObjectName(QStringLiteral("jsonFormatterTool"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 20);
    layout->setSpacing(12);

    input_ = new QPlainTextEdit(this);
    input_->setObjectName(QStringLiteral("jsonInput"));
    input_->setPlaceholderText(QStringLiteral("在此粘贴 JSON..."));
    input_->setFont(monospaceFont(13));
    input_->setTabChangesFocus(false);

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    formatButton_ = new SpinnerButton(ButtonKind::Filled, QStringLiteral("格式化"), QStringLiteral("format_align_left"), this);
    compressButton_ = new SpinnerButton(ButtonKind::Tonal, QStringLiteral("压缩"), QStringLiteral("compress"), this);
    validateButton_ = new SpinnerButton(ButtonKind::Outlined, QStringLiteral("校验"), QStringLiteral("check_circle"), this);
    copyButton_ = makeIconButton(QStringLiteral("content_copy"), QStringLiteral("复制结果"), this);
    clearButton_ = makeIconButton(QStringLiteral("delete_outline"), QStringLiteral("清空"), this);
    row->addWidget(formatButton_);
    row->addWidget(compressButton_);
    row->addWidget(validateButton_);
    row->addStretch(1);
    row->addWidget(copyButton_);
    row->addWidget(clearButton_);

    result_ = new ResultArea(QStringLiteral("结果将显示在这里"), this);
    result_->setLineWrapMode(QPlainTextEdit::NoWrap);

    // Two fifths of the free height for the input, three fifths for the result.
    layout->addWidget(input_, 2);
    layout->addLayout(row);
    layout->addWidget(result_, 3);

    connect(formatButton_, &QPushButton::clicked, this, &JsonFormatterTool::format);
    connect(compressButton_, &QPushButton::clicked, this, &JsonFormatterTool::compress);
    connect(validateButton_, &QPushButton::clicked, this, &JsonFormatterTool::validate);
    connect(copyButton_, &QToolButton::clicked, this, &JsonFormatterTool::copyResult);
    connect(clearButton_, &QToolButton::clicked, this, &JsonFormatterTool::clear);
    updateControls();
}

QPushButton* JsonFormatterTool::formatButton() const { return formatButton_; }

void JsonFormatterTool::format() { start(Operation::Format); }
void JsonFormatterTool::compress() { start(Operation::Compress); }
void JsonFormatterTool::validate() { start(Operation::Validate); }

void JsonFormatterTool::start(Operation operation)
{
    // One operation at a time: further clicks are ignored until the worker answers.
    if (busy_) return;
    // The worker trims; here only a blank input is turned away, which needs no
    // more than a look at the leading white space.
    const QString text = input_->toPlainText();
    const bool blank = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); });
    if (blank) return;

    setBusy(true);
    runner_->run<QString>(
        [operation, text]() -> QString {
            switch (operation) {
            case Operation::Format: return jsonfmt::formatText(text, kMaxOutputBytes);
            case Operation::Compress: return jsonfmt::compressText(text, kMaxOutputBytes);
            case Operation::Validate: break;
            }
            // Validation shares the fall-through path after the switch.
            return jsonfmt::validateText(text);
        },
        [this, operation](const QString& result) {
            setBusy(false);
            // A validation result starting with "✗" is shown as an error, which also hides the
            // copy button.
            setOutput(result, operation == Operation::Validate && result.startsWith(u'✗'));
        },
        [this, operation](const QString& message) {
            setBusy(false);
            const QString prefix = operation == Operation::Format     ? QStringLiteral("格式化失败: ")
                                   : operation == Operation::Compress ? QStringLiteral("压缩失败: ")
                                                                      : QStringLiteral("校验失败: ");
            setOutput(prefix + message, true);
        });
}

void JsonFormatterTool::copyResult()
{
    // An error message is never copied.
    if (output_.isEmpty() || error_) return;
    copyWithNotice(this, output_);
}

void JsonFormatterTool::clear()
{
    // Leaves a running operation alone: its result still arrives and is shown.
    input_->clear();
    setOutput(QString(), false);
}

void JsonFormatterTool::setOutput(const QString& text, bool error)
{
    output_ = text;
    error_ = error;
    // An error is shown whole, while a result goes through the preview.
    if (text.isEmpty())
        result_->clearResult();
    else if (error)
        result_->showError(text);
    else
        result_->showResult(previewOf(text));
    updateControls();
}

void JsonFormatterTool::setBusy(bool busy)
{
    busy_ = busy;
    // Only the format button spins, but all three action buttons are disabled while busy.
    formatButton_->setSpinning(busy);
    updateControls();
}

void JsonFormatterTool::updateControls()
{
    formatButton_->setEnabled(!busy_);
    compressButton_->setEnabled(!busy_);
    validateButton_->setEnabled(!busy_);
    // Copy shows only when there is a successful result to copy.
    copyButton_->setVisible(!output_.isEmpty() && !error_);
}
