/*
 * Lays out the minifier screen: an HTML/CSS/JS segment choice, an editor that grows to eight
 * lines, minify and clear buttons, and a hidden result panel with a saved-characters badge in its
 * header. Minify reads the mode and the raw text, runs the minifier on a worker and gets back a
 * Minified value. show records the output and the saving and sets the panel's visibility, while
 * the finish handler chooses between showing the result and showing the error.
 */
#include "tools/dev/html_minifier.h"
#include "logic/dev/html_minifier.h"
#include "tools/ToolBuilders.h"
#include "tools/dev/codec_common.h"
#include "ui/kit/Labels.h"
#include "ui/kit/ScreenFrame.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/ResultPanel.h"
#include "ui/kit/SegmentedChoice.h"
#include "ui/kit/WorkerRunner.h"
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The worker builds this with an empty text and zero saving whenever error is set.
struct Minified {
    ResultText text;
    qsizetype saved;
    QString error;  // null unless the code was refused
};
}  // namespace

HtmlMinifierTool::HtmlMinifierTool(QWidget* parent) : QWidget(parent), runner_(new WorkerRunner(this))
{
    setObjectName(QStringLiteral("htmlMinifierTool"));
    QVBoxLayout* column = ScreenFrame::fill(this, ScreenFrame::kFullWidth)->column();
    const QStringList modes{QStringLiteral("HTML"), QStringLiteral("CSS"), QStringLiteral("JS")};
    mode_ = new SegmentedChoice(modes, this);
    mode_->setObjectName(QStringLiteral("modeChoice"));
    mode_->setCurrentIndex(0);
    auto* modeRow = new QHBoxLayout;
    modeRow->addWidget(mode_);
    modeRow->addStretch(1);
    column->addLayout(modeRow);

    input_ = codecui::codeEditor(QStringLiteral("minifyInput"), QStringLiteral("粘贴 HTML 代码..."), 8, this);
    column->addWidget(input_);
    // Choosing a mode changes the hint only; the minifier runs on "压缩".
    connect(mode_, &SegmentedChoice::currentIndexChanged, this, [this, modes](int i) {
        input_->setPlaceholderText(QStringLiteral("粘贴 ") + modes.value(i) + QStringLiteral(" 代码..."));
    });

    auto* actions = new QHBoxLayout;
    button_ = new SpinnerButton(ButtonKind::Filled, QStringLiteral("压缩"), QStringLiteral("compress"), this);
    button_->setObjectName(QStringLiteral("minifyButton"));
    QToolButton* clear = makeIconButton(QStringLiteral("delete_outline"), QStringLiteral("清空"), this);
    clear->setObjectName(QStringLiteral("clearInputButton"));
    actions->addWidget(button_);
    actions->addWidget(clear);
    actions->addStretch(1);
    column->addLayout(actions);

    result_ = new ResultPanel(QString(), this);
    result_->setCaption(QStringLiteral("压缩结果"));
    result_->setClearable(false);
    result_->setWrap(true);
    result_->setMinimumHeight(220);
    badge_ = new codecui::Badge(QString(), result_);
    badge_->setObjectName(QStringLiteral("savedBadge"));
    result_->addHeaderWidget(badge_);
    result_->hide();
    column->addWidget(result_, 1);

    connect(button_, &QPushButton::clicked, this, &HtmlMinifierTool::minify);
    connect(clear, &QToolButton::clicked, this, [this] {
        runner_->cancel();
        button_->setSpinning(false);
        input_->clear();
        // Passing an empty output to show hides the panel and sets the badge to zero.
        show(QString(), 0);
    });
    connect(runner_, &WorkerRunner::busyChanged, button_, [this](bool busy) { button_->setEnabled(!busy); });
}

// The badge text is set even while the panel is hidden. updateGeometry lets the header lay out
// again for the new width, for example for "节省 30 字符".
void HtmlMinifierTool::show(const QString& output, qsizetype saved)
{
    output_ = output;
    saved_ = saved;
    badge_->setText(QStringLiteral("节省 %1 字符").arg(saved));
    badge_->updateGeometry();
    result_->setVisible(!output.isEmpty());
}

void HtmlMinifierTool::minify()
{
    const QString text = rawText(input_);
    if (text.isEmpty()) return;
    // The segment index is cast straight to the mode, so the order HTML, CSS, JS must match the
    // order of the mode enum.
    const auto mode = html_minifier::Mode(mode_->currentIndex());
    button_->setSpinning(true);
    runner_->run(
        [text, mode] {
            html_minifier::Result r = html_minifier::run(mode, text);
            if (!r.ok()) return Minified{ResultText(), 0, r.error};
            // The saving is counted in UTF-16 characters, before the text is moved out below. For
            // example, 120 in and 90 out give 30; a longer output would give a negative number.
            const qsizetype saved = text.size() - r.text.size();
            return Minified{ResultText::of(std::move(r.text)), saved, QString()};
        },
        [this](Minified m) {
            button_->setSpinning(false);
            if (!m.error.isNull()) {
                // Code that is not valid is not minified: the reason instead of a result.
                show(QString(), 0);
                badge_->hide();
                result_->setError(m.error);
                result_->show();
                return;
            }
            // The badge, which an earlier error may have hidden, is shown again. setResult runs
            // before show, so the panel already holds its text when it becomes visible.
            badge_->show();
            result_->setResult(m.text);
            show(m.text.full, m.saved);
        });
}

TOVIK_TOOL(html_minifier, HtmlMinifierTool)
