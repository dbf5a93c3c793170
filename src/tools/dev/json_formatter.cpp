/*
 * Builds the JSON screen on the two-pane layout: an input editor, format, compress and validate
 * buttons, and a result panel whose clear also empties the input. Each button calls start with its
 * operation. start turns away a busy runner or a blank input, sets that operation's button
 * spinning and runs the matching json_formatter function on a worker. The finish handler shows the
 * text, or an error for a failed validation; runner failures get a prefix naming the operation.
 * The accessors expose the parts to code outside the class.
 */
#include "tools/dev/json_formatter.h"
#include "logic/dev/json_formatter.h"
#include "tools/ToolBuilders.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/ResultArea.h"
#include "ui/kit/ResultPanel.h"
#include "ui/kit/TwoPaneLayout.h"
#include "ui/kit/WorkerRunner.h"
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

JsonFormatterTool::JsonFormatterTool(QWidget* parent) : QWidget(parent), runner_(new WorkerRunner(this))
{
    setObjectName(QStringLiteral("jsonFormatterTool"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(QMargins());
    auto* frame = new TwoPaneLayout(this);
    layout->addWidget(frame);

    input_ = new QPlainTextEdit;
    input_->setObjectName(QStringLiteral("jsonInput"));
    input_->setPlaceholderText(QStringLiteral("在此粘贴 JSON..."));
    input_->setFont(monospaceFont(13));
    input_->setTabChangesFocus(false);
    frame->setInput(input_);

    formatButton_ = new SpinnerButton(ButtonKind::Filled, QStringLiteral("格式化"), QStringLiteral("format_align_left"));
    formatButton_->setObjectName(QStringLiteral("formatButton"));
    formatButton_->setToolTip(QStringLiteral("格式化 (Ctrl+Enter)"));
    // Ctrl+Return acts like a click on Format and goes through the same busy and blank checks.
    formatButton_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    compressButton_ = new SpinnerButton(ButtonKind::Tonal, QStringLiteral("压缩"), QStringLiteral("compress"));
    compressButton_->setObjectName(QStringLiteral("compressButton"));
    validateButton_ = new SpinnerButton(ButtonKind::Outlined, QStringLiteral("校验"), QStringLiteral("check_circle"));
    validateButton_->setObjectName(QStringLiteral("validateButton"));
    frame->actions()->addWidget(formatButton_);
    frame->actions()->addWidget(compressButton_);
    frame->actions()->addWidget(validateButton_);
    frame->actions()->addStretch(1);

    result_ = new ResultPanel(QStringLiteral("结果将显示在这里"));
    frame->setResult(result_);

    connect(formatButton_, &QPushButton::clicked, this, [this] { start(Operation::Format); });
    connect(compressButton_, &QPushButton::clicked, this, [this] { start(Operation::Compress); });
    connect(validateButton_, &QPushButton::clicked, this, [this] { start(Operation::Validate); });
    // Clearing empties the input as well; a running operation is left alone
    // and its result still arrives.
    connect(result_, &ResultPanel::cleared, input_, &QPlainTextEdit::clear);
    connect(runner_, &WorkerRunner::busyChanged, this, [this](bool busy) {
        // Disabling the focused button would pass the focus on to the next
        // control (the clear button, where a Space would empty the input).
        for (SpinnerButton* b : {formatButton_, compressButton_, validateButton_})
            if (busy && b->hasFocus()) input_->setFocus(Qt::OtherFocusReason);
        for (SpinnerButton* b : {formatButton_, compressButton_, validateButton_}) b->setEnabled(!busy);
    });
}

QPushButton* JsonFormatterTool::formatButton() const { return formatButton_; }
QPushButton* JsonFormatterTool::compressButton() const { return compressButton_; }
QPushButton* JsonFormatterTool::validateButton() const { return validateButton_; }
QToolButton* JsonFormatterTool::copyButton() const { return result_->copyButton(); }
QToolButton* JsonFormatterTool::clearButton() const { return result_->clearButton(); }
QString JsonFormatterTool::output() const { return result_->text(); }
bool JsonFormatterTool::isError() const { return result_->isError(); }
bool JsonFormatterTool::isBusy() const { return runner_->isBusy(); }

void JsonFormatterTool::start(Operation operation)
{
    // A press during a run is dropped, not queued; the busy signal also disables all three
    // buttons.
    if (runner_->isBusy()) return;
    // The worker trims; here only a blank input is turned away, which needs no
    // more than a look at the leading white space.
    const QString text = input_->toPlainText();
    // std::all_of returns true for an empty string too, so both empty and space-only input are
    // turned away.
    const bool blank = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); });
    if (blank) return;

    // The spinning button is picked from the operation, so the finish and failure handlers stop
    // the one that started.
    SpinnerButton* button = operation == Operation::Format     ? formatButton_
                            : operation == Operation::Compress ? compressButton_
                                                               : validateButton_;
    button->setSpinning(true);
    runner_->run(
        [operation, text] {
            switch (operation) {
            // Format and compress are capped at kMaxOutputBytes, which is 64 << 20 = 67,108,864
            // bytes; validation is called without a cap.
            case Operation::Format: return ResultText::of(json_formatter::formatText(text, kMaxOutputBytes));
            case Operation::Compress: return ResultText::of(json_formatter::compressText(text, kMaxOutputBytes));
            // Validate breaks out of the switch, so every enum value appears in the switch and the
            // lambda still ends in a return.
            case Operation::Validate: break;
            }
            return ResultText::of(json_formatter::validateText(text));
        },
        [this, operation, button](ResultText result) {
            button->setSpinning(false);
            // A validation text that starts with ✗ is the failed case and is shown as an error.
            // Any other validation text, and all format and compress output, is shown as a result.
            if (operation == Operation::Validate && result.full.startsWith(u'✗'))
                result_->setError(result.full);
            else
                result_->setResult(result);
        },
        [this, operation, button](const QString& message) {
            button->setSpinning(false);
            // For example, a compress run that fails in the runner shows "压缩失败: " followed by the
            // message.
            const QString prefix = operation == Operation::Format     ? QStringLiteral("格式化失败: ")
                                   : operation == Operation::Compress ? QStringLiteral("压缩失败: ")
                                                                      : QStringLiteral("校验失败: ");
            result_->setError(prefix + message);
        });
}

TOVIK_TOOL(json_formatter, JsonFormatterTool)
