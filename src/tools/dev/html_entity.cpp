/*
 * Lays out the HTML entity screen: an editor that grows to five lines, encode, decode and clear
 * buttons, and a result panel that stays hidden until there is output. Both conversions run on a
 * worker and land in showOutput, which keeps output_ and the panel's visibility in step. The reuse
 * button in the panel header moves the output back into the input for another round.
 */
#include "tools/dev/html_entity.h"
#include "logic/dev/codecs.h"
#include "tools/ToolBuilders.h"
#include "tools/dev/codec_common.h"
#include "ui/kit/Labels.h"
#include "ui/kit/ScreenFrame.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/ResultPanel.h"
#include "ui/kit/WorkerRunner.h"
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

HtmlEntityTool::HtmlEntityTool(QWidget* parent) : QWidget(parent), runner_(new WorkerRunner(this))
{
    setObjectName(QStringLiteral("htmlEntityTool"));
    QVBoxLayout* column = ScreenFrame::fill(this, ScreenFrame::kFullWidth)->column();
    input_ = codecui::codeEditor(QStringLiteral("entityInput"), QStringLiteral("输入要转换的文本或HTML实体..."), 5, this);
    column->addWidget(input_);

    auto* actions = new QHBoxLayout;
    QPushButton* encode = makeButton(ButtonKind::Filled, QStringLiteral("编码"), QStringLiteral("code"), this);
    encode->setObjectName(QStringLiteral("encodeButton"));
    QPushButton* decode = makeButton(ButtonKind::Tonal, QStringLiteral("解码"), QStringLiteral("code_off"), this);
    decode->setObjectName(QStringLiteral("decodeButton"));
    QToolButton* clear = makeIconButton(QStringLiteral("delete_outline"), QStringLiteral("清空"), this);
    clear->setObjectName(QStringLiteral("clearInputButton"));
    actions->addWidget(encode);
    actions->addWidget(decode);
    actions->addWidget(clear);
    actions->addStretch(1);
    column->addLayout(actions);

    result_ = new ResultPanel(QString(), this);
    result_->setCaption(QStringLiteral("结果"));
    result_->setClearable(false);
    result_->setWrap(true);
    result_->setMinimumHeight(220);
    QToolButton* reuse = makeIconButton(QStringLiteral("input"), QStringLiteral("结果填入输入框"), result_, 32, 18);
    reuse->setObjectName(QStringLiteral("reuseButton"));
    result_->addHeaderWidget(reuse);
    result_->hide();
    column->addWidget(result_, 1);
    column->addStretch(0);

    connect(encode, &QPushButton::clicked, this, [this] { start(false); });
    connect(decode, &QPushButton::clicked, this, [this] { start(true); });
    // Clearing also drops the output and hides the panel, by passing an empty string to
    // showOutput.
    connect(clear, &QToolButton::clicked, this, [this] {
        runner_->cancel();
        input_->clear();
        showOutput(QString());
    });
    // Replacing the input does not start a conversion; the result stays hidden until encode or
    // decode is pressed again.
    connect(reuse, &QToolButton::clicked, this, [this] {
        input_->setPlainText(output_);
        showOutput(QString());
    });
    connect(runner_, &WorkerRunner::busyChanged, this, [encode, decode](bool busy) {
        encode->setEnabled(!busy);
        decode->setEnabled(!busy);
    });
}

QString HtmlEntityTool::output() const { return output_; }

// An empty text means no result: the panel is hidden and cleared, so output() and the panel never
// disagree.
void HtmlEntityTool::showOutput(const QString& text)
{
    output_ = text;
    result_->setVisible(!text.isEmpty());
    if (text.isEmpty())
        result_->clear();
    else
        result_->setResult(ResultText::of(text));
}

// There is no busy check here; the busyChanged handler disables both buttons during a run, which
// is what prevents a second start. The input is taken raw, not trimmed, so white space alone is
// still converted.
void HtmlEntityTool::start(bool decode)
{
    const QString text = rawText(input_);
    if (text.isEmpty()) return;
    runner_->run([text, decode] { return decode ? codecs::htmlDecode(text) : codecs::htmlEncode(text); },
                 [this](const QString& out) { showOutput(out); });
}

TOVIK_TOOL(html_entity, HtmlEntityTool)
