/*
 * Screen for downloading the card game's skin resources into a chosen folder. Planning runs as a
 * background job on runner_, reading two bundled data files and building a task list; its result
 * creates a SkinDownloadRun held in run_, whose progressed and finished signals drive refresh and
 * reportFinished. downloading_ and paused_ are the screen's own state: startDownload sets them,
 * endRun clears them, and every handler checks downloading_ first. refresh derives all button,
 * chip and progress visibility from that state and from the counters of run_, which is kept after
 * a run ends so its last figures stay on screen.
 */
#include "tools/system/sanguosha_skin/sanguosha_skin.h"
#include "core/Dimensions.h"
#include "logic/system/sanguosha_skin.h"
#include "service/ServiceHosts.h"
#include "ui/kit/ScreenFrame.h"
#include "tools/ToolBuilders.h"
#include "tools/system/sanguosha_skin/skin_download.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/Chip.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/ResultArea.h"
#include "ui/kit/Snackbar.h"
#include "ui/kit/Surfaces.h"
#include "ui/kit/Tinted.h"
#include "ui/kit/WorkerRunner.h"
#include <QButtonGroup>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QStyle>
#include <QVBoxLayout>

namespace {
const char kWorkbook[] = ":/assets/data/sanguosha/十周年皮肤配置对应关系.xlsx";
const char kEffects[] = ":/assets/data/sanguosha/GeneralSkinInfoConfig.json";

// Returns an empty array when the resource cannot be opened, so planning still gets two arguments
// and a missing file does not throw here.
QByteArray readResource(const char* path)
{
    QFile f(QString::fromUtf8(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Sets the "textStyle" dynamic property and an object name on a new label.
QLabel* styledLabel(const QString& text, const char* style, const char* name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setProperty("textStyle", QString::fromLatin1(style));
    label->setObjectName(QString::fromLatin1(name));
    return label;
}
}  // namespace

SanguoshaSkinTool::SanguoshaSkinTool(QWidget* parent) : QWidget(parent)
{
    ScreenFrame* form = ScreenFrame::fill(this, 760);
    QVBoxLayout* column = form->column();
    QWidget* content = form->content();
    runner_ = new WorkerRunner(this);
    pickFolder_ = [](QWidget* p) { return QFileDialog::getExistingDirectory(p, QStringLiteral("选择保存目录")); };

    column->addWidget(styledLabel(QStringLiteral("三国杀十周年皮肤资源下载"), "title", "heading", content));
    column->addWidget(styledLabel(QStringLiteral("选择下载模式和保存目录后点击开始"), "secondary", "hint", content));
    column->addSpacing(4);

    // Mode chips.
    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    modes_ = new QButtonGroup(this);
    const struct {
        const char* glyph;
        const char* label;
        const char* name;
    } modes[] = {{"people", "全部皮肤", "modeAll"}, {"female", "仅女性", "modeFemale"}, {"male", "仅男性", "modeMale"}};
    // Chip ids 0 to 2 follow the array order and become the SkinMode value in startDownload; the
    // first chip starts checked.
    for (int i = 0; i < 3; ++i) {
        auto* chip = new Chip(QString::fromLatin1(modes[i].glyph), QString::fromUtf8(modes[i].label), content);
        chip->setObjectName(QString::fromLatin1(modes[i].name));
        chip->setCheckable(true);
        chip->setChecked(i == 0);
        modes_->addButton(chip, i);
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    column->addLayout(chips);

    // Save folder row.
    auto* folderCard = new CardBox(content);
    auto* folderRow = new QHBoxLayout(folderCard);
    folderRow->setContentsMargins(Dimensions::kRowPadding);
    folderRow->setSpacing(12);
    folderRow->addWidget(new GlyphLabel(QStringLiteral("folder"), 22, Tone::primary, folderCard));
    folderLabel_ = styledLabel(QStringLiteral("请选择保存目录..."), "secondary", "folderLabel", folderCard);
    folderLabel_->setTextFormat(Qt::PlainText);
    folderLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    folderLabel_->setWordWrap(true);
    folderRow->addWidget(folderLabel_, 1);
    folderButton_ = makeButton(ButtonKind::Outlined, QStringLiteral("选择目录"), QStringLiteral("folder_open"), folderCard);
    folderButton_->setObjectName(QStringLiteral("folderButton"));
    folderRow->addWidget(folderButton_);
    column->addWidget(folderCard);
    connect(folderButton_, &QPushButton::clicked, this, &SanguoshaSkinTool::chooseFolder);

    // Actions.
    auto* actions = new QHBoxLayout;
    actions->setSpacing(12);
    startButton_ = makeButton(ButtonKind::Filled, QStringLiteral("开始下载"), QStringLiteral("download"), content);
    startButton_->setObjectName(QStringLiteral("startButton"));
    pauseButton_ = new SpinnerButton(ButtonKind::Tonal, QStringLiteral("暂停"), QStringLiteral("pause"), content);
    pauseButton_->setObjectName(QStringLiteral("pauseButton"));
    cancelButton_ = makeButton(ButtonKind::Outlined, QStringLiteral("取消"), QStringLiteral("stop"), content);
    cancelButton_->setObjectName(QStringLiteral("cancelButton"));
    // Gives the three action buttons the same minimum height; only start, or pause and cancel
    // together, are visible at a time.
    for (QPushButton* b : {startButton_, pauseButton_, cancelButton_}) {
        b->setMinimumHeight(40);
        actions->addWidget(b);
    }
    actions->addStretch(1);
    column->addLayout(actions);
    connect(startButton_, &QPushButton::clicked, this, &SanguoshaSkinTool::startDownload);
    connect(pauseButton_, &QPushButton::clicked, this, &SanguoshaSkinTool::pauseResume);
    connect(cancelButton_, &QPushButton::clicked, this, &SanguoshaSkinTool::cancelDownload);

    // Progress card.
    progressCard_ = new CardBox(content);
    progressCard_->setObjectName(QStringLiteral("progressCard"));
    auto* progress = new QVBoxLayout(progressCard_);
    progress->setContentsMargins(Dimensions::kCardPadding);
    progress->setSpacing(8);
    auto* top = new QHBoxLayout;
    percent_ = styledLabel(QString(), "subtitle", "progressPercent", progressCard_);
    count_ = styledLabel(QString(), "secondary", "progressCount", progressCard_);
    top->addWidget(percent_);
    top->addStretch(1);
    top->addWidget(count_);
    progress->addLayout(top);
    bar_ = new QProgressBar(progressCard_);
    bar_->setObjectName(QStringLiteral("progressBar"));
    bar_->setTextVisible(false);
    // The range is in tenths of a percent; refresh maps done/total onto 0 to 1000.
    bar_->setRange(0, 1000);
    progress->addWidget(bar_);
    auto* facts = new QHBoxLayout;
    facts->setSpacing(6);
    failed_ = styledLabel(QString(), "error", "progressFailed", progressCard_);
    speed_ = styledLabel(QString(), "body", "progressSpeed", progressCard_);
    bytes_ = styledLabel(QString(), "body", "progressBytes", progressCard_);
    file_ = styledLabel(QString(), "caption", "progressFile", progressCard_);
    file_->setTextFormat(Qt::PlainText);
    auto* failedGlyph = new GlyphLabel(QStringLiteral("error_outline"), 18, Tone::error, progressCard_);
    fileGlyph_ = new GlyphLabel(QStringLiteral("insert_drive_file"), 16, Tone::onSurfaceVariant, progressCard_);
    facts->addWidget(new GlyphLabel(QStringLiteral("speed"), 18, Tone::onSurfaceVariant, progressCard_));
    facts->addWidget(speed_);
    facts->addSpacing(16);
    facts->addWidget(new GlyphLabel(QStringLiteral("save_alt"), 18, Tone::onSurfaceVariant, progressCard_));
    facts->addWidget(bytes_);
    facts->addSpacing(16);
    facts->addWidget(failedGlyph);
    facts->addWidget(failed_);
    facts->addStretch(1);
    progress->addLayout(facts);
    auto* fileRow = new QHBoxLayout;
    fileRow->setSpacing(6);
    fileRow->addWidget(fileGlyph_);
    fileRow->addWidget(file_, 1);
    progress->addLayout(fileRow);
    // A run in which nothing succeeded ends here, in place of a full bar.
    failureNote_ = new TintedNote(progressCard_);
    failureNote_->setObjectName(QStringLiteral("failureNote"));
    failureNote_->hide();
    progress->addWidget(failureNote_);
    // Kept so refresh can hide the icon together with the failure count when nothing has failed.
    failedGlyph_ = failedGlyph;
    column->addWidget(progressCard_);

    // Log: the themed list is its own box; compact rows, as a log reads.
    logCard_ = new QWidget(content);
    logCard_->setObjectName(QStringLiteral("logCard"));
    auto* logLayout = new QVBoxLayout(logCard_);
    logLayout->setContentsMargins(QMargins());
    logList_ = new QListWidget(logCard_);
    logList_->setObjectName(QStringLiteral("logList"));
    logList_->setFont(monospaceFont(12));
    logList_->setStyleSheet(QStringLiteral("QListWidget::item { padding: 2px 8px; }"));
    logList_->setUniformItemSizes(true);
    logList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    logList_->setMinimumHeight(280);
    logLayout->addWidget(logList_);
    column->addWidget(logCard_, 1);
    column->addStretch(0);  // keeps the column at the top while the log is hidden

    // Sets the first visibility: idle buttons, no progress card (there is no run yet) and no log
    // card (the log is empty).
    refresh();
}

// run_ is a QPointer, so it is null here if the run was already deleted.
SanguoshaSkinTool::~SanguoshaSkinTool()
{
    // Closing the screen ends the run: its transfers are aborted, its timer stops.
    if (run_) run_->cancel();
}

void SanguoshaSkinTool::setSaveFolder(const QString& folder)
{
    // An empty folder brings back the placeholder text, and startDownload refuses to start until a
    // folder is set again.
    folder_ = folder;
    // The placeholder is muted; a chosen path reads as normal text.
    folderLabel_->setText(folder_.isEmpty() ? QStringLiteral("请选择保存目录...") : folder_);
    folderLabel_->setProperty("textStyle", folder_.isEmpty() ? QStringLiteral("secondary") : QStringLiteral("body"));
    // Unpolish and polish make the style re-read the changed textStyle property; without them the
    // label would keep its old look.
    folderLabel_->style()->unpolish(folderLabel_);
    folderLabel_->style()->polish(folderLabel_);
}

void SanguoshaSkinTool::chooseFolder()
{
    // A null picker or a cancelled dialog gives an empty string, which leaves the current folder
    // unchanged.
    const QString chosen = pickFolder_ ? pickFolder_(this) : QString();
    if (!chosen.isEmpty()) setSaveFolder(chosen);
}

void SanguoshaSkinTool::startDownload()
{
    // The start button is hidden while downloading, but this guard keeps a second start from
    // running over the current one.
    if (downloading_) return;
    if (folder_.isEmpty()) {
        Snackbar::show(this, QStringLiteral("请先选择保存目录"));
        return;
    }
    // Deleting the previous run also nulls the QPointer, so refresh hides its figures until the
    // new run exists.
    if (run_) {
        run_->cancel();
        delete run_;
    }
    downloading_ = true;
    paused_ = false;
    log_.clear();
    logList_->clear();
    addLog(QStringLiteral("正在读取皮肤配置..."));
    refresh();

    // With no chip checked, checkedId is -1 and mode 0, the first chip, is used.
    const auto mode = sanguosha_skin::SkinMode(modes_->checkedId() < 0 ? 0 : modes_->checkedId());
    const QString folder = folder_;
    // The host is given to planning and is also the Referer that every transfer of the run sends.
    const QString host = ServiceHosts::origin(QStringLiteral("game_resource"));
    runner_->run(
        [mode, folder, host] { return sanguosha_skin::planRun(readResource(kWorkbook), readResource(kEffects), mode, folder, host); },
        [this, host](const sanguosha_skin::RunPlan& plan) {
            // A cancel during planning clears downloading_, so a plan arriving after it is dropped
            // and no run is created.
            if (!downloading_) return;
            if (!plan.error.isEmpty()) {
                addLog(QStringLiteral("下载出错: ") + plan.error);
                return endRun();
            }
            // The planning log lines are shown before any transfer starts.
            for (const QString& line : plan.log) addLog(line);
            run_ = new SkinDownloadRun(plan.tasks, host, this);
            connect(run_, &SkinDownloadRun::progressed, this, &SanguoshaSkinTool::refresh);
            connect(run_, &SkinDownloadRun::finished, this, &SanguoshaSkinTool::reportFinished);
            // The user may have paused while planning ran, when only paused_ could change; the new
            // run starts in that state.
            run_->setPaused(paused_);
            // With an empty task list, start finishes at once and reportFinished runs inside this
            // call, before the refresh below.
            run_->start();
            refresh();
        },
        [this](const QString& error) {
            if (!downloading_) return;
            addLog(QStringLiteral("下载出错: ") + error);
            endRun();
        });
}

// Before the run exists, the toggle only changes paused_; the plan callback passes it on.
void SanguoshaSkinTool::pauseResume()
{
    if (!downloading_) return;
    paused_ = !paused_;
    if (run_) run_->setPaused(paused_);
    addLog(paused_ ? QStringLiteral("已暂停") : QStringLiteral("已恢复"));
    refresh();
}

void SanguoshaSkinTool::cancelDownload()
{
    if (!downloading_) return;
    // Cancels both stages, since a click may come during planning or during transfers. run_ is
    // kept, so the progress card keeps showing the counts reached. finished is never emitted after
    // cancel, so reportFinished does not run.
    runner_->cancel();
    if (run_) run_->cancel();
    addLog(QStringLiteral("已取消下载"));
    endRun();
}

void SanguoshaSkinTool::reportFinished()
{
    // done counts files already on disk and resources the server answered with 404 as successes.
    // For example, done 10 and failed 3 give "成功: 7, 失败: 3".
    const int failed = run_->failed(), succeeded = run_->done() - failed;
    // Only a run where every file failed gets the "all failed" wording; 10 done and 10 failed logs
    // that all 10 failed.
    if (failed > 0 && succeeded == 0)
        addLog(QStringLiteral("下载失败! 全部 %1 个文件都未能下载").arg(failed));
    else
        addLog(QStringLiteral("下载完成! 成功: %1, 失败: %2").arg(succeeded).arg(failed));
    const QStringList reasons = run_->failureReasons();
    for (const QString& reason : reasons) addLog(QStringLiteral("失败原因: ") + reason);
    // At most kReasonsKept reasons are kept; 8 failures log 5 reasons and a line for the other 3.
    if (failed > reasons.size()) addLog(QStringLiteral("另有 %1 个文件失败").arg(failed - reasons.size()));
    endRun();
}

// Leaves run_ in place, so the finished or cancelled run's counts, bytes and failure note stay
// visible.
void SanguoshaSkinTool::endRun()
{
    downloading_ = false;
    paused_ = false;
    refresh();
}

void SanguoshaSkinTool::addLog(const QString& text)
{
    // When the log reaches 500 lines, the oldest 200 are dropped from both log_ and the list so
    // the two stay in step; 500 lines become 300, then 301 with the new one.
    if (log_.size() > 499) {
        log_.erase(log_.begin(), log_.begin() + 200);
        for (int i = 0; i < 200; ++i) delete logList_->takeItem(0);
    }
    const QString line = QStringLiteral("[%1] %2").arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")), text);
    log_.append(line);
    logList_->addItem(line);
    logList_->scrollToBottom();
    // Shows the log card at once, without waiting for the next refresh.
    logCard_->setVisible(true);
}

void SanguoshaSkinTool::refresh()
{
    // Mode and folder cannot change while a run or its planning is in progress.
    for (QAbstractButton* chip : modes_->buttons()) chip->setEnabled(!downloading_);
    folderButton_->setEnabled(!downloading_);

    startButton_->setVisible(!downloading_);
    pauseButton_->setVisible(downloading_);
    cancelButton_->setVisible(downloading_);
    // The cast holds because pauseButton_ is created as a SpinnerButton in the constructor.
    auto* pause = static_cast<SpinnerButton*>(pauseButton_);
    pause->setText(paused_ ? QStringLiteral("继续") : QStringLiteral("暂停"));
    pause->setGlyph(paused_ ? QStringLiteral("play_arrow") : QStringLiteral("pause"));

    const int total = run_ ? run_->total() : 0;
    // The card stays hidden during planning and for an empty run, when only the log is shown.
    progressCard_->setVisible(total > 0);
    if (total > 0) {
        const int done = run_->done(), failed = run_->failed();
        // For example, 37 of 120 done gives a ratio of 0.3083, a bar value of 308 and the text
        // "30.8%".
        const double ratio = double(done) / total;
        // Every finished task failed only when failed equals done after the run has finished; the
        // bar then gives way to the failure note with the first reason.
        const bool allFailed = run_->isFinished() && failed > 0 && failed == done;
        bar_->setValue(int(ratio * 1000));
        bar_->setVisible(!allFailed);
        percent_->setText(allFailed ? QStringLiteral("下载失败") : QString::number(ratio * 100, 'f', 1) + QLatin1Char('%'));
        if (allFailed) {
            const QStringList reasons = run_->failureReasons();
            failureNote_->setError(QStringLiteral("全部 %1 个文件都未能下载。").arg(failed)
                                   + (reasons.isEmpty() ? QString() : QStringLiteral("\n") + reasons.first()));
        }
        failureNote_->setVisible(allFailed);
        count_->setText(QStringLiteral("%1 / %2").arg(done).arg(total));
        failed_->setVisible(failed > 0);
        failedGlyph_->setVisible(failed > 0);
        failed_->setText(QStringLiteral("失败: %1").arg(failed));
        // Speed shows zero once the run is no longer downloading, so a cancelled or ended run does
        // not keep its last sample.
        speed_->setText(sanguosha_skin::formatSpeed(downloading_ ? run_->speed() : 0));
        bytes_->setText(sanguosha_skin::formatBytes(run_->bytes()));
        file_->setVisible(!run_->currentFile().isEmpty());
        fileGlyph_->setVisible(!run_->currentFile().isEmpty());
        file_->setText(run_->currentFile());
    }
    logCard_->setVisible(!log_.isEmpty());
}

TOVIK_TOOL(sanguosha_skin, SanguoshaSkinTool)
