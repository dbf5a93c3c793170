/*
 * Builds a Chinese script converter: an editor, four direction buttons, a clear button, and a
 * result panel with a header button that moves the result into the editor. Each direction button
 * calls convert, which runs chinese_converter::convert in a WorkerRunner job with a cancel check
 * taken from the job context. A successful result becomes output_ and the panel text; a failed
 * result or a job error shows a snackbar instead. While the runner is busy, all four direction
 * buttons are disabled and the first one spins.
 */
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
    // The regional standards are extra choices beside the two main ones.
    toTaiwan_ = makeButton(ButtonKind::Outlined, QStringLiteral("简 → 台湾正体"), QString(), this);
    toTaiwan_->setObjectName(QStringLiteral("toTaiwanButton"));
    toHongKong_ = makeButton(ButtonKind::Outlined, QStringLiteral("简 → 香港繁体"), QString(), this);
    toHongKong_->setObjectName(QStringLiteral("toHongKongButton"));
    QToolButton* clear = makeIconButton(QStringLiteral("delete_sweep"), QStringLiteral("清空"), this);
    clear->setObjectName(QStringLiteral("clearButton"));
    // Each pointer is cast to QWidget* so the brace list has a single element type.
    for (QWidget* w : {static_cast<QWidget*>(toTraditional_), static_cast<QWidget*>(toSimplified_),
                       static_cast<QWidget*>(toTaiwan_), static_cast<QWidget*>(toHongKong_), static_cast<QWidget*>(clear)})
        actions->addWidget(w);
    actions->addStretch(1);
    column->addLayout(actions);
    using chinese_converter::Direction;
    connect(toTraditional_, &QPushButton::clicked, this, [this] { convert(Direction::ToTraditional); });
    connect(toSimplified_, &QPushButton::clicked, this, [this] { convert(Direction::ToSimplified); });
    connect(toTaiwan_, &QPushButton::clicked, this, [this] { convert(Direction::ToTaiwan); });
    connect(toHongKong_, &QPushButton::clicked, this, [this] { convert(Direction::ToHongKong); });
    connect(clear, &QToolButton::clicked, this, [this] {
        runner_->cancel();  // a conversion still running belongs to text that is gone
        editor_->clear();
        // Also empties output_, so the fill button afterwards puts empty text into the editor.
        setOutput(QString());
    });
    connect(runner_, &WorkerRunner::busyChanged, this, [this](bool busy) {
        // Only toTraditional_ is a SpinnerButton, so it spins whichever direction is running.
        toTraditional_->setSpinning(busy);
        for (QPushButton* b : {static_cast<QPushButton*>(toTraditional_), toSimplified_, toTaiwan_, toHongKong_}) b->setDisabled(busy);
    });

    result_ = textui::resultPanel(QStringLiteral("转换结果"), 180, this);
    result_->setObjectName(QStringLiteral("convertResult"));
    QFont f = result_->view()->font();
    f.setPointSize(14);
    result_->view()->setFont(f);
    QToolButton* fill = result_->addHeaderButton(QStringLiteral("input"), QStringLiteral("结果填入输入框"));
    fill->setObjectName(QStringLiteral("fillButton"));
    connect(fill, &QToolButton::clicked, this, [this] {
        // Moves the result into the editor, then clears output_ and the panel.
        editor_->setPlainText(output_);
        setOutput(QString());
    });
    column->addWidget(result_);
    column->addStretch(1);
}

void ChineseConverterTool::convert(chinese_converter::Direction direction)
{
    // Not trimmed: whitespace-only text is still converted, and only fully empty text returns
    // early.
    const QString text = rawText(editor_, LineSeparators::AsLineFeed);
    if (text.isEmpty()) return;
    runner_->run(
        [text, direction](JobContext& ctx) { return chinese_converter::convert(text, direction, [&ctx] { return ctx.cancelled(); }); },
        [this](const chinese_converter::Result& r) {
            // A result that is not ok shows its error in a snackbar and leaves the previous output
            // in place.
            if (r.ok()) setOutput(r.text);
            else Snackbar::show(this, r.error);
        },
        [this](const QString& error) { Snackbar::show(this, error); });
}

void ChineseConverterTool::setOutput(const QString& text)
{
    output_ = text;
    textui::showResult(result_, text);
}

TOVIK_TOOL(chinese_converter, ChineseConverterTool)
