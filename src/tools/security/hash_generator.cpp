/*
 * Builds a two-tab widget that shows the digests of typed text or of a chosen file, plus one
 * verify field that compares a pasted value against both result sets. Text and file hashing each
 * use their own WorkerRunner, so cancelling one never touches the other. Results come back through
 * setTextResults or setFileResults, which store the digests, fill the rows and call refreshVerify.
 * The file tab keeps its chosen file in path_. refreshFileTab sets every enable flag, visibility
 * and stack page from path_ and the file runner's busy state. verdict_ holds the last verify
 * result; refreshVerify paints it and decides whether the verify section is visible.
 */
#include "tools/security/hash_generator.h"
#include "core/Dimensions.h"
#include "core/AppTheme.h"
#include "core/Icons.h"
#include "tools/ToolBuilders.h"
#include "ui/kit/ScreenFrame.h"
#include "ui/kit/Labels.h"
#include "ui/kit/Tinted.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/DropZone.h"
#include "ui/kit/ResultArea.h"
#include "ui/kit/Snackbar.h"
#include "ui/kit/Surfaces.h"
#include "ui/kit/ValueRow.h"
#include "ui/kit/WorkerRunner.h"
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

using hash_generator::Algorithm;

namespace {
// Display order of the text tab's rows. Rows are still stored by algorithm index (see hashRows),
// so this order only affects layout.
constexpr Algorithm kTextOrder[] = {Algorithm::Md5, Algorithm::Crc32, Algorithm::Sha1, Algorithm::Sha256,
                                    Algorithm::Sha512};
// The file tab lists CRC-32 first. Like kTextOrder, it must name each algorithm exactly once,
// because hashRows fills the rows array by algorithm and a repeat would leave one slot unset.
constexpr Algorithm kFileOrder[] = {Algorithm::Crc32, Algorithm::Md5, Algorithm::Sha1, Algorithm::Sha256,
                                    Algorithm::Sha512};

// Object-name suffix for an algorithm: its command-line name converted from Latin-1, so each row's
// name is the prefix plus that name.
QString objectKey(Algorithm a)
{
    return QString::fromLatin1(hash_generator::cliName(a));
}

// A card holding five hash rows in the given order.
QWidget* hashRows(const Algorithm (&order)[hash_generator::kAlgorithmCount], ValueRow* (&rows)[hash_generator::kAlgorithmCount],
                  const QString& prefix, QWidget* parent)
{
    auto* card = new CardBox(parent);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(Dimensions::kRowPadding);
    column->setSpacing(2);
    for (int i = 0; i < hash_generator::kAlgorithmCount; ++i) {
        const Algorithm a = order[i];
        auto* row = new ValueRow(hash_generator::label(a), QString(), card);
        row->setObjectName(prefix + objectKey(a));
        row->setMonospace(true);
        row->setLabelWidth(76);
        // Rows are indexed by the algorithm's enum value, not by display position i, so
        // setTextResults and setFileResults can copy values[i] into rows[i] without knowing the
        // display order.
        rows[int(a)] = row;
        column->addWidget(row);
        // Dividers go only between rows, so there is always one fewer divider than rows and none
        // after the last.
        if (i + 1 < hash_generator::kAlgorithmCount) column->addWidget(new Divider(Qt::Horizontal, card));
    }
    return card;
}

// Value label for the file info grid. It starts as "-", the same placeholder clearFileHash
// restores. It uses plain text so a file name is never read as markup, and it word-wraps long
// paths.
QLabel* infoValue(QWidget* parent, const QString& name)
{
    auto* l = new QLabel(QStringLiteral("-"), parent);
    l->setObjectName(name);
    l->setFont(monospaceFont(12));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    return l;
}
}  // namespace

// Both runners are created before the tabs are built, so refreshFileTab and every later busy check
// always find one.
HashGeneratorTool::HashGeneratorTool(QWidget* parent)
    : QWidget(parent), textRunner_(new WorkerRunner(this)), fileRunner_(new WorkerRunner(this))
{
    // The whole widget accepts drops; dragEnterEvent and dropEvent then limit them to the file
    // tab.
    setAcceptDrops(true);
    QVBoxLayout* column = ScreenFrame::fill(this, ScreenFrame::kFullWidth)->column();
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("hashTabs"));
    tabs_->setDocumentMode(true);
    tabs_->addTab(buildTextTab(), QStringLiteral("文本哈希"));
    tabs_->addTab(buildFileTab(), QStringLiteral("文件哈希"));
    column->addWidget(tabs_);
    column->addWidget(buildVerify());
    column->addStretch(1);
    // The verify section follows the digests of the visible tab, so each tab switch must
    // re-evaluate it.
    connect(tabs_, &QTabWidget::currentChanged, this, [this] { refreshVerify(); });

    // Starting or ending a job flips button enablement and the progress box, so each busy change
    // refreshes the file tab.
    connect(fileRunner_, &WorkerRunner::busyChanged, this, [this] { refreshFileTab(); });
    connect(fileRunner_, &WorkerRunner::progressChanged, this, [this](int percent, const QString& text) {
        // A percent of zero or less puts the bar into busy-indicator mode (range 0..0). For
        // example, 37 sets a normal 0..100 bar to 37.
        if (percent <= 0) {
            progress_->setRange(0, 0);
        } else {
            progress_->setRange(0, 100);
            progress_->setValue(percent);
        }
        // Empty text keeps the previous caption instead of blanking it.
        if (!text.isEmpty()) progressText_->setText(text);
    });
    // Initial state: with no path and no job, the drop-zone page shows and the progress box and
    // result rows are hidden. refreshVerify then sets the verify section from the current digests.
    refreshFileTab();
    refreshVerify();
}

HashGeneratorTool::~HashGeneratorTool() = default;

QWidget* HashGeneratorTool::buildTextTab()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(Dimensions::above(Dimensions::kToolSpacing));
    column->setSpacing(12);
    textInput_ = new QPlainTextEdit(page);
    textInput_->setObjectName(QStringLiteral("textInput"));
    textInput_->setPlaceholderText(QStringLiteral("输入要计算哈希的文本..."));
    textInput_->setFont(monospaceFont(13));
    // Four text lines plus 24 px for frame and padding; with a 17 px line spacing this gives 92
    // px.
    textInput_->setFixedHeight(QFontMetrics(textInput_->font()).lineSpacing() * 4 + 24);
    column->addWidget(textInput_);

    auto* actions = new QHBoxLayout;
    QPushButton* generate = makeButton(ButtonKind::Filled, QStringLiteral("生成哈希"), QStringLiteral("tag"), page);
    generate->setObjectName(QStringLiteral("textHashButton"));
    QToolButton* clear = makeIconButton(QStringLiteral("delete_outline"), QStringLiteral("清空"), page);
    clear->setObjectName(QStringLiteral("textClearButton"));
    actions->addWidget(generate);
    actions->addWidget(clear);
    actions->addStretch(1);
    column->addLayout(actions);
    // The text_ prefix keeps these rows' object names distinct from the file tab's rows, which are
    // built the same way.
    column->addWidget(hashRows(kTextOrder, textRows_, QStringLiteral("text_"), page));
    connect(generate, &QPushButton::clicked, this, &HashGeneratorTool::generateTextHash);
    connect(clear, &QToolButton::clicked, this, &HashGeneratorTool::clearTextHash);
    return page;
}

QWidget* HashGeneratorTool::buildFileTab()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(Dimensions::above(Dimensions::kToolSpacing));
    column->setSpacing(12);

    // Page 0 is the drop zone and page 1 the chosen-file view. refreshFileTab picks between them
    // by whether path_ is set, so the order in which they are added matters.
    fileStack_ = new QStackedWidget(page);
    dropZone_ = new DropZone(fileStack_);
    dropZone_->setObjectName(QStringLiteral("fileDropZone"));
    dropZone_->setPrompt(QStringLiteral("点击选择文件或拖拽文件到此处"));
    dropZone_->setMinimumHeight(120);
    fileStack_->addWidget(dropZone_);
    // A file picked or dropped on the zone goes through chooseFile, just like the picker button
    // and a widget-level drop.
    connect(dropZone_, &DropZone::fileChosen, this, &HashGeneratorTool::chooseFile);

    auto* chosen = new QWidget(fileStack_);
    auto* chosenColumn = new QVBoxLayout(chosen);
    chosenColumn->setContentsMargins(QMargins());
    chosenColumn->setSpacing(12);
    auto* actions = new QHBoxLayout;
    pickButton_ = makeButton(ButtonKind::Tonal, QStringLiteral("选择文件"), QStringLiteral("folder_open"), chosen);
    pickButton_->setObjectName(QStringLiteral("pickFileButton"));
    fileHashButton_ = makeButton(ButtonKind::Filled, QStringLiteral("生成哈希"), QStringLiteral("tag"), chosen);
    fileHashButton_->setObjectName(QStringLiteral("fileHashButton"));
    fileClearButton_ = makeIconButton(QStringLiteral("delete_outline"), QStringLiteral("清空"), chosen);
    fileClearButton_->setObjectName(QStringLiteral("fileClearButton"));
    actions->addWidget(pickButton_);
    actions->addWidget(fileHashButton_);
    actions->addWidget(fileClearButton_);
    actions->addStretch(1);
    chosenColumn->addLayout(actions);

    auto* info = new CardBox(chosen);
    auto* grid = new QGridLayout(info);
    grid->setContentsMargins(Dimensions::kCardPadding);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(6);
    const QString labels[] = {QStringLiteral("文件名"), QStringLiteral("路径"), QStringLiteral("大小")};
    // Pointers to the member pointers, so the loop can create each value label and store it in
    // fileName_, filePath_ or fileSize_ in turn. The three arrays must keep the same length and
    // order.
    QLabel** values[] = {&fileName_, &filePath_, &fileSize_};
    const QString names[] = {QStringLiteral("fileName"), QStringLiteral("filePath"), QStringLiteral("fileSize")};
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(labels[i], info);
        l->setProperty("textStyle", "secondary");
        grid->addWidget(l, i, 0, Qt::AlignTop);
        *values[i] = infoValue(info, names[i]);
        grid->addWidget(*values[i], i, 1);
    }
    // Only the value column stretches, so the captions keep their natural width.
    grid->setColumnStretch(1, 1);
    chosenColumn->addWidget(info);
    fileStack_->addWidget(chosen);
    column->addWidget(fileStack_);

    progressBox_ = new QWidget(page);
    auto* progressRow = new QHBoxLayout(progressBox_);
    progressRow->setContentsMargins(QMargins());
    auto* progressColumn = new QVBoxLayout;
    progress_ = new QProgressBar(progressBox_);
    progress_->setObjectName(QStringLiteral("fileProgress"));
    progress_->setTextVisible(false);
    progressText_ = new QLabel(progressBox_);
    progressText_->setObjectName(QStringLiteral("fileProgressText"));
    progressText_->setProperty("textStyle", "secondary");
    progressColumn->addWidget(progress_);
    progressColumn->addWidget(progressText_);
    cancelButton_ = makeButton(ButtonKind::Outlined, QStringLiteral("取消"), QStringLiteral("close"), progressBox_);
    cancelButton_->setObjectName(QStringLiteral("fileCancelButton"));
    progressRow->addLayout(progressColumn, 1);
    progressRow->addWidget(cancelButton_, 0, Qt::AlignTop);
    column->addWidget(progressBox_);

    // Kept as a member so refreshFileTab can hide the result card until a file is chosen.
    fileRowsBox_ = hashRows(kFileOrder, fileRows_, QStringLiteral("file_"), page);
    column->addWidget(fileRowsBox_);

    connect(pickButton_, &QPushButton::clicked, this, &HashGeneratorTool::pickFile);
    connect(fileHashButton_, &QPushButton::clicked, this, &HashGeneratorTool::generateFileHash);
    connect(fileClearButton_, &QToolButton::clicked, this, &HashGeneratorTool::clearFileHash);
    connect(cancelButton_, &QPushButton::clicked, this, &HashGeneratorTool::cancelFileHash);
    return page;
}

QWidget* HashGeneratorTool::buildVerify()
{
    // Parented to the tool itself and added below the tabs, so one verify field serves both tabs.
    verifyBox_ = new QWidget(this);
    verifyBox_->setObjectName(QStringLiteral("verifySection"));
    auto* column = new QVBoxLayout(verifyBox_);
    column->setContentsMargins(Dimensions::above(Dimensions::kGapTight));
    column->setSpacing(10);
    column->addWidget(new Divider(Qt::Horizontal, verifyBox_));
    column->addWidget(makeSectionTitle(QStringLiteral("哈希校验"), verifyBox_));
    verifyInput_ = new QLineEdit(verifyBox_);
    verifyInput_->setObjectName(QStringLiteral("verifyInput"));
    verifyInput_->setPlaceholderText(QStringLiteral("粘贴已知哈希值进行校验..."));
    verifyInput_->setFont(monospaceFont(12));
    // The trailing action inside the line edit carries the pass or fail icon; an empty QIcon shows
    // nothing there.
    verdictIcon_ = verifyInput_->addAction(QIcon(), QLineEdit::TrailingPosition);
    verdictIcon_->setObjectName(QStringLiteral("verdictIcon"));
    column->addWidget(verifyInput_);
    banner_ = new TintedNote(verifyBox_);
    banner_->setObjectName(QStringLiteral("verifyBanner"));
    column->addWidget(banner_);
    // Each edit of the pasted value re-runs verification against the digests already stored.
    connect(verifyInput_, &QLineEdit::textChanged, this, &HashGeneratorTool::checkVerify);
    // Icon and banner colours come from the current theme, so they are rebuilt on each theme
    // change.
    onThemeChange(verifyInput_, [this] { refreshVerify(); });
    return verifyBox_;
}

void HashGeneratorTool::generateTextHash()
{
    // The raw text: toPlainText() would turn no-break spaces into spaces.
    const QString text = rawText(textInput_);
    // Empty input cancels any pending text job, so its late result cannot refill the rows, and
    // then blanks them.
    if (text.isEmpty()) {
        textRunner_->cancel();
        setTextResults({});
        return;
    }
    // The text is captured as UTF-8 bytes, so the digests cover its UTF-8 encoding and the worker
    // never reads the widget. On failure a snackbar appears and the rows keep their previous
    // values.
    textRunner_->run([bytes = text.toUtf8()] { return hash_generator::hashAll(bytes); },
                     [this](const hash_generator::Digests& d) { setTextResults(d); },
                     [this](const QString& error) { Snackbar::show(this, QStringLiteral("哈希计算失败: ") + error); });
}

// Cancels first, so an in-flight result cannot reappear after the clear.
void HashGeneratorTool::clearTextHash()
{
    textRunner_->cancel();
    textInput_->clear();
    setTextResults({});
}

// Passing {} blanks all rows. The verify section is re-evaluated because its visibility depends on
// these digests. verdict_ is left as it is here; checkVerify recomputes it.
void HashGeneratorTool::setTextResults(const hash_generator::Digests& d)
{
    textDigests_ = d;
    for (int i = 0; i < hash_generator::kAlgorithmCount; ++i) textRows_[i]->setValue(d.values[i]);
    refreshVerify();
}

void HashGeneratorTool::setFileResults(const hash_generator::Digests& d)
{
    fileDigests_ = d;
    for (int i = 0; i < hash_generator::kAlgorithmCount; ++i) fileRows_[i]->setValue(d.values[i]);
    refreshVerify();
}

void HashGeneratorTool::pickFile()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("选择文件"));
    if (!path.isEmpty()) chooseFile(path);
}

// Ignored while a file job runs, so the shown file always matches the one being hashed. Only
// metadata is read here. Earlier digests and the verdict are dropped because they belong to the
// previous file.
void HashGeneratorTool::chooseFile(const QString& path)
{
    if (fileRunner_->isBusy()) return;
    const QFileInfo info(path);
    // Stored as an absolute path; the job later opens exactly this path.
    path_ = info.absoluteFilePath();
    fileName_->setText(info.fileName());
    filePath_->setText(path_);
    fileSize_->setText(hash_generator::formatFileSize(info.size()));
    setFileResults({});
    verdict_.reset();
    refreshFileTab();
    refreshVerify();
}

// Does nothing without a chosen file or while a job is already running.
void HashGeneratorTool::generateFileHash()
{
    if (path_.isEmpty() || fileRunner_->isBusy()) return;
    setFileResults({});
    verdict_.reset();
    // The bar stays in busy-indicator mode until the first progress report with a positive
    // percent.
    progress_->setRange(0, 0);
    progressText_->setText(QStringLiteral("0.0% — 正在计算哈希值..."));
    // The job captures a copy of path_, so clearing or choosing another file later does not change
    // what is being hashed.
    fileRunner_->run(
        [path = path_](JobContext& ctx) {
            hash_generator::StreamOptions o;
            // hashFile gets the shared thread pool, a cancellation check and a progress callback.
            // Both callbacks hold ctx by reference, which stays valid because hashFile returns
            // before the job lambda does.
            o.pool = &Kit::threadPool();
            o.cancelled = [&ctx] { return ctx.cancelled(); };
            o.progress = [&ctx](double f) {
                // A fraction f in 0..1 becomes a floored percent and a one-decimal caption. For
                // example, f = 0.4567 reports 45 and "45.7%". f = 0 reports 0, which the progress
                // handler shows as busy mode.
                ctx.progress(int(std::floor(f * 100.0)),
                             QStringLiteral("%1% — 正在计算哈希值...").arg(f * 100.0, 0, 'f', 1));
            };
            return hash_generator::hashFile(path, o);
        },
        [this](const std::optional<hash_generator::Digests>& d) {
            // When no digests come back, the rows stay blank as set before the run.
            if (!d) return;
            setFileResults(*d);
            // The new file digests may match a value already pasted, so verification is done
            // again.
            checkVerify();
        },
        [this](const QString& error) { Snackbar::show(this, QStringLiteral("哈希计算失败: ") + error); });
    // Updates buttons and the progress box, and the verify section, for the job just started.
    refreshFileTab();
    refreshVerify();
}

// Only the results are cleared; the chosen file stays, so it can be hashed again.
void HashGeneratorTool::cancelFileHash()
{
    fileRunner_->cancel();
    setFileResults({});
}

// Returns the file tab to its initial state. It cancels the job and clears path_, so
// refreshFileTab goes back to the drop-zone page. It also restores the "-" placeholders and resets
// the drop zone.
void HashGeneratorTool::clearFileHash()
{
    fileRunner_->cancel();
    path_.clear();
    fileName_->setText(QStringLiteral("-"));
    filePath_->setText(QStringLiteral("-"));
    fileSize_->setText(QStringLiteral("-"));
    dropZone_->clear();
    setFileResults({});
    verdict_.reset();
    refreshFileTab();
    refreshVerify();
}

bool HashGeneratorTool::isHashingFile() const
{
    return fileRunner_->isBusy();
}

// Both tabs' digests are passed, file results first, whichever tab is visible;
// hash_generator::verify decides the match. Blank digests are passed as well.
void HashGeneratorTool::checkVerify()
{
    QStringList candidates;
    for (const QString& v : fileDigests_.values) candidates << v;
    for (const QString& v : textDigests_.values) candidates << v;
    verdict_ = hash_generator::verify(verifyInput_->text(), candidates);
    refreshVerify();
}

// Every file-tab control state comes only from path_ and the busy flag, so callers change those
// and then call this.
void HashGeneratorTool::refreshFileTab()
{
    const bool chosen = !path_.isEmpty();
    const bool busy = fileRunner_->isBusy();
    fileStack_->setCurrentIndex(chosen ? 1 : 0);
    // Fixing the stack to the current page's height stops the short drop-zone page from reserving
    // the taller chosen-file page's space.
    fileStack_->setFixedHeight(fileStack_->currentWidget()->sizeHint().height());
    pickButton_->setEnabled(!busy);
    fileHashButton_->setEnabled(!busy);
    fileClearButton_->setEnabled(!busy);
    progressBox_->setVisible(busy);
    fileRowsBox_->setVisible(chosen);
}

void HashGeneratorTool::refreshVerify()
{
    // Index 1 is the file tab. The section shows only once the visible tab has an MD5 value, which
    // is used as the sign that results exist.
    const hash_generator::Digests& shown = tabs_ && tabs_->currentIndex() == 1 ? fileDigests_ : textDigests_;
    verifyBox_->setVisible(!shown[Algorithm::Md5].isEmpty());
    const AppTheme& t = AppThemes::current();
    // With no verdict, the icon is cleared and the banner hidden, whatever the input holds.
    if (!verdict_) {
        verdictIcon_->setIcon(QIcon());
        banner_->hide();
        return;
    }
    if (*verdict_) {
        verdictIcon_->setIcon(Icons::icon(QStringLiteral("check_circle"), t.success(), 20));
        banner_->set(Tone::success, QStringLiteral("verified"), QStringLiteral("校验通过 — 哈希值匹配"));
    } else {
        verdictIcon_->setIcon(Icons::icon(QStringLiteral("cancel"), t.error, 20));
        banner_->set(Tone::error, QStringLiteral("warning"), QStringLiteral("校验失败 — 哈希值不匹配"));
    }
    banner_->show();
}

// Accepts exactly one URL naming an existing local regular file. Several URLs, a non-local URL or
// a directory give an empty string, which both drag handlers treat as a refusal.
QString HashGeneratorTool::localFileOf(const QMimeData* mime)
{
    if (!mime || !mime->hasUrls() || mime->urls().size() != 1) return {};
    const QUrl url = mime->urls().constFirst();
    if (!url.isLocalFile()) return {};
    const QFileInfo info(url.toLocalFile());
    return info.isFile() ? info.absoluteFilePath() : QString();
}

void HashGeneratorTool::dragEnterEvent(QDragEnterEvent* e)
{
    // Accepts the drag only on the file tab, with no job running and usable data; otherwise the
    // proposed action is never accepted.
    if (tabs_->currentIndex() == 1 && !fileRunner_->isBusy() && !localFileOf(e->mimeData()).isEmpty())
        e->acceptProposedAction();
}

void HashGeneratorTool::dropEvent(QDropEvent* e)
{
    const QString path = localFileOf(e->mimeData());
    // The checks are repeated because the tab or job state may have changed since the drag
    // entered.
    if (path.isEmpty() || tabs_->currentIndex() != 1 || fileRunner_->isBusy()) return;
    e->acceptProposedAction();
    chooseFile(path);
}

TOVIK_TOOL(hash_generator, HashGeneratorTool)
