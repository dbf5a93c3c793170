/*
 * Runs the CPU tests and then a disk test as a WorkerRunner job, then shows a score card, a grade
 * reference table and one card per test result. start clears results_ and score_ and redraws, then
 * hands the job to the runner. The completion callback stores the returned results and their score
 * and redraws again. busyChanged switches the button between its idle state and a disabled,
 * spinning "testing" state. showResults rebuilds everything from results_ and score_ alone, so the
 * theme hook can call it at any time to recolour.
 */
#include "tools/system/pc_benchmark.h"
#include "core/Dimensions.h"
#include "core/AppTheme.h"
#include "tools/ToolBuilders.h"
#include "ui/kit/ScreenFrame.h"
#include "ui/kit/Labels.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/ResultArea.h"
#include "ui/kit/Surfaces.h"
#include "ui/kit/WorkerRunner.h"
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

// Grade colours from the theme's tones, strongest first.
Tone gradeTone(const QString& label)
{
    // S through C map to their own tones; any other label falls through to error.
    if (label == QLatin1String("S")) return Tone::tertiary;
    if (label == QLatin1String("A")) return Tone::primary;
    if (label == QLatin1String("B")) return Tone::success;
    if (label == QLatin1String("C")) return Tone::warning;
    return Tone::error;
}

QString resultGlyph(const QString& name)
{
    // Chooses an icon by keyword in the result name. The first match in this order wins, and names
    // with no keyword get "speed".
    if (name.contains(QStringLiteral("素数"))) return QStringLiteral("memory");
    if (name.contains(QStringLiteral("浮点"))) return QStringLiteral("functions");
    if (name.contains(QStringLiteral("整数"))) return QStringLiteral("calculate");
    if (name.contains(QStringLiteral("字符串"))) return QStringLiteral("text_fields");
    if (name.contains(QStringLiteral("内存"))) return QStringLiteral("storage");
    if (name.contains(QStringLiteral("磁盘"))) return QStringLiteral("album");
    return QStringLiteral("speed");
}


}  // namespace

PcBenchmarkTool::PcBenchmarkTool(QWidget* parent) : QWidget(parent), runner_(new WorkerRunner(this))
{
    QVBoxLayout* column = ScreenFrame::fill(this, 900)->column();
    startButton_ = new SpinnerButton(ButtonKind::Filled, QStringLiteral("开始基准测试"), QStringLiteral("speed"), this);
    startButton_->setObjectName(QStringLiteral("startButton"));
    column->addWidget(startButton_, 0, Qt::AlignLeft);
    resultBox_ = new QWidget(this);
    resultColumn_ = new QVBoxLayout(resultBox_);
    resultColumn_->setContentsMargins(QMargins());
    resultColumn_->setSpacing(10);
    column->addWidget(resultBox_);
    column->addStretch(1);
    connect(startButton_, &QPushButton::clicked, this, &PcBenchmarkTool::start);
    connect(runner_, &WorkerRunner::busyChanged, this, [this](bool busy) {
        startButton_->setDisabled(busy);
        startButton_->setSpinning(busy);
        startButton_->setText(busy ? QStringLiteral("测试中...") : QStringLiteral("开始基准测试"));
    });
    // Grade colours are theme tones: rebuild the cards when the theme changes.
    onThemeChange(this, [this] { showResults(); });
}

// The runner's busy state is the only running flag, so this and the button state always agree.
bool PcBenchmarkTool::isRunning() const { return runner_->isBusy(); }

void PcBenchmarkTool::start()
{
    // A second click while a run is in progress is ignored.
    if (runner_->isBusy()) return;
    // Clearing first means showResults empties the result area, so old cards are gone while the
    // new run proceeds.
    results_.clear();
    score_ = 0;
    showResults();
    // An empty tempFolder_ falls back to the system temp directory. The folder is captured by
    // value, so the job does not read the member later.
    const QString folder = tempFolder_.isEmpty() ? QDir::tempPath() : tempFolder_;
    runner_->run(
        [folder](JobContext& ctx) {
            // The cancellation check is passed to the CPU tests. Once cancelled, the disk test is
            // skipped and only the CPU results are returned.
            QList<pc_benchmark::Result> r = pc_benchmark::runCpuTests([&ctx] { return ctx.cancelled(); });
            if (!ctx.cancelled()) r.append(pc_benchmark::runDiskTest(folder));
            return r;
        },
        [this](const QList<pc_benchmark::Result>& r) {
            // Stores the results and computes the score before redrawing, since showResults reads
            // both.
            results_ = r;
            score_ = pc_benchmark::scoreFor(r);
            showResults();
        });
}

void PcBenchmarkTool::showResults()
{
    while (QLayoutItem* item = resultColumn_->takeAt(0)) {
        // Deletion is deferred with deleteLater rather than done at once.
        if (item->widget()) item->widget()->deleteLater();
        delete item;
    }
    // Nothing is drawn with no results, which is the state during a run.
    if (results_.isEmpty()) return;
    const pc_benchmark::Grade& grade = pc_benchmark::gradeFor(score_);
    const QColor gradeColor = toneColor(gradeTone(grade.label), AppThemes::current());

    // The score card and grade table need a positive score; with a score of 0 only the per-test
    // cards appear.
    if (score_ > 0) {
        auto* card = new CardBox(resultBox_);
        card->setObjectName(QStringLiteral("scoreCard"));
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(Dimensions::kPanelPadding);
        row->setSpacing(16);
        auto* trophy = new GlyphLabel(QStringLiteral("emoji_events"), 48, Tone::custom, card);
        trophy->setColor(gradeColor);
        row->addWidget(trophy, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        auto* top = new QHBoxLayout;
        auto* score = plainText(QString::number(score_), card, "display", -1);
        score->setObjectName(QStringLiteral("scoreValue"));
        setTextColor(score, gradeColor);
        top->addWidget(score);
        auto* badge = new QLabel(grade.label + QStringLiteral("级"), card);
        badge->setObjectName(QStringLiteral("gradeBadge"));
        badge->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 10px; padding: 2px 10px;"
                                            " font-weight: bold; }")
                                 .arg(gradeColor.name(), toneColor(Tone::onPrimary, AppThemes::current()).name()));
        top->addWidget(badge, 0, Qt::AlignVCenter);
        top->addStretch(1);
        texts->addLayout(top);
        texts->addWidget(plainText(grade.description, card, "subtitle", -1));
        auto* bar = new QProgressBar(card);
        // The bar spans 0..2000, and higher scores are capped, so 2500 shows a full bar.
        bar->setRange(0, 2000);
        bar->setValue(std::min(score_, 2000));
        bar->setTextVisible(false);
        bar->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: %1; border-radius: 3px; }").arg(gradeColor.name()));
        texts->addWidget(bar);
        row->addLayout(texts, 1);
        resultColumn_->addWidget(card);

        auto* table = new CardBox(resultBox_);
        auto* tableColumn = new QVBoxLayout(table);
        tableColumn->setContentsMargins(Dimensions::kCardPadding);
        tableColumn->addWidget(plainText(QStringLiteral("评分等级参考"), table, "title", -1));
        auto* gradesRow = new QHBoxLayout;
        gradesRow->setSpacing(8);
        for (const pc_benchmark::Grade& g : pc_benchmark::grades()) {
            auto* cell = new QLabel(g.label + QLatin1Char('\n') + QString::number(g.min) + QLatin1Char('+'), table);
            cell->setAlignment(Qt::AlignCenter);
            cell->setMinimumHeight(52);
            const QColor c = toneColor(gradeTone(g.label), AppThemes::current());
            // Compares addresses, so a cell is highlighted only if gradeFor returns a reference to
            // an element of the same grades() list.
            if (&g == &grade) {
                cell->setObjectName(QStringLiteral("currentGrade"));
                QColor fill = c;
                // Alpha 40 of 255 gives a faint fill. The ARGB hex form is used so the alpha
                // reaches the style sheet.
                fill.setAlpha(40);
                cell->setStyleSheet(QStringLiteral("QLabel { border: 2px solid %1; border-radius: 10px; color: %1;"
                                                   " font-weight: bold; background: %2; }")
                                        .arg(c.name(), fill.name(QColor::HexArgb)));
            } else {
                cell->setStyleSheet(QStringLiteral("QLabel { border: 1px solid %1; border-radius: 10px; }")
                                        .arg(toneColor(Tone::outline, AppThemes::current()).name()));
            }
            gradesRow->addWidget(cell, 1);
        }
        tableColumn->addLayout(gradesRow);
        resultColumn_->addWidget(table);
    }

    for (const pc_benchmark::Result& r : results_) {
        auto* card = new CardBox(resultBox_);
        // The object name is "result_" followed by the test name, one per result.
        card->setObjectName(QStringLiteral("result_") + r.first);
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(Dimensions::kCardPadding);
        row->setSpacing(12);
        row->addWidget(new GlyphLabel(resultGlyph(r.first), 24, Tone::primary, card));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(plainText(r.first, card, "subtitle", -1));
        auto* value = plainText(r.second, card, "body", -1);
        value->setFont(monospaceFont(12));
        value->setWordWrap(true);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // A result whose text starts with "测试失败" is shown in the error text style.
        if (r.second.startsWith(QStringLiteral("测试失败"))) value->setProperty("textStyle", QStringLiteral("error"));
        texts->addWidget(value);
        row->addLayout(texts, 1);
        resultColumn_->addWidget(card);
    }
}

TOVIK_TOOL(pc_benchmark, PcBenchmarkTool)
