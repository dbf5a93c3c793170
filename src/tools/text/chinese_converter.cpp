#include "tools/text/chinese_converter.h"
#include "logic/text/chinese_converter.h"
#include "tools/ToolBuilders.h"
#include "ui/kit/ScreenFrame.h"
#include "tools/text/text_common.h"
#include "ui/kit/Labels.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/ResultPanel.h"
#include "ui/kit/Snackbar.h"
#include "ui/kit/WorkerRunner.h"
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

ChineseConverterTool::ChineseConverterTool(QWidget* parent) : QWidget(parent), runner_(new WorkerRunner(this))
{
    QVBoxLayout* column = ScreenFrame::fill(this, 720)->column();
    editor_ = textui::editor(QStringLiteral("textInput"), QStringLiteral("输入简体或繁体中文..."), 14, 5, this);
    column->addWidget(editor_);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(10);
    toTraditional_ = new SpinnerButton(ButtonKind::Filled, QStringLiteral("简 → 繁"), QStringLiteral("translate"), this);
    toTraditional_->setObjectName(QStringLiteral("toTraditionalButton"));
    toSimplified_ = makeButton(ButtonKind::Tonal, QStringLiteral("繁 → 简"), QStringLiteral("translate"), this);
    toSimplified_->setObjectName(QStringLiteral("toSimplifiedButton"));
    QToolButton* clear = makeIconButton(QStringLiteral("delete_sweep"), QStringLiteral("清空"), this);
    clear->setObjectName(QStringLiteral("clearButton"));
    actions->addWidget(toTraditional_);
    actions->addWidget(toSimplified_);
    actions->addWidget(clear);
    actions->addStretch(1);
    column->addLayout(actions);
    connect(toTraditional_, &QPushButton::clicked, this, [this] { convert(true); });
    connect(toSimplified_, &QPushButton::clicked, this, [this] { convert(false); });
    connect(clear, &QToolButton::clicked, this, [this] {
        runner_->cancel();  // a conversion still running belongs to text that is gone
        editor_->clear();
        setOutput(QString());
    });
    connect(runner_, &WorkerRunner::busyChanged, this, [this](bool busy) {
        toTraditional_->setSpinning(busy);
        toTraditional_->setDisabled(busy);
        toSimplified_->setDisabled(busy);
    });

    result_ = textui::resultPanel(QStringLiteral("转换结果"), 180, this);
    result_->setObjectName(QStringLiteral("convertResult"));
    QFont f = result_->view()->font();
    f.setPointSize(14);
    result_->view()->setFont(f);
    QToolButton* fill = result_->addHeaderButton(QStringLiteral("input"), QStringLiteral("结果填入输入框"));
    fill->setObjectName(QStringLiteral("fillButton"));
    connect(fill, &QToolButton::clicked, this, [this] {
        editor_->setPlainText(output_);
        setOutput(QString());
    });
    column->addWidget(result_);
    column->addStretch(1);
}

void ChineseConverterTool::convert(bool toTraditional)
{
    const QString text = rawText(editor_, LineSeparators::AsLineFeed);
    if (text.isEmpty()) return;
    const auto direction = toTraditional ? chinese_converter::Direction::ToTraditional : chinese_converter::Direction::ToSimplified;
    runner_->run([text, direction](JobContext& ctx) { return chinese_converter::convert(text, direction, [&ctx] { return ctx.cancelled(); }); },
                 [this](const QString& out) { setOutput(out); },
                 [this](const QString& error) { Snackbar::show(this, error); });
}

void ChineseConverterTool::setOutput(const QString& text)
{
    output_ = text;
    textui::showResult(result_, text);
}

TOVIK_TOOL(chinese_converter, ChineseConverterTool)
