/*
 * Drives the update dialog as a small state machine. Each setState call stores the state, and
 * rebuild throws away the content and button row and builds fresh ones for checking, up to date,
 * update found or error. checkUpdate asks UpdateService for a result, and showResult turns it into
 * the next state. downloadUpdate takes the default address or a chosen enabled mirror, shows
 * progress from the service's callbacks and, on success, opens the file and accepts. closed_ is
 * set once the dialog is dismissed or done, and each async callback checks it before touching the
 * dialog.
 */
#include "ui/dialogs/UpdateDialog.h"
#include "core/AppTheme.h"
#include "core/Icons.h"
#include "core/Language.h"
#include "platform/UrlLauncher.h"
#include "ui/kit/Chip.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/Snackbar.h"
#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Release notes: HTML from the update document, shown without loading anything
// it refers to; links open outside only when they are http or https.
class NotesBrowser : public QTextBrowser {
public:
    // With both link modes off, a click only emits anchorClicked, so the lambda below decides what
    // to open and the browser never navigates inside itself.
    explicit NotesBrowser(QWidget* parent) : QTextBrowser(parent)
    {
        setOpenLinks(false);
        setOpenExternalLinks(false);
        connect(this, &QTextBrowser::anchorClicked, this, [](const QUrl& url) { UrlLauncher::openRemoteLink(url); });
    }
    // Returning an empty variant for every resource means images, style sheets and other
    // references in the notes HTML are never fetched or shown.
    QVariant loadResource(int, const QUrl&) override { return QVariant(); }
};

QString notesHtml(const QList<QPair<QString, QString>>& notes, const QColor& accent)
{
    // The accent colour's #rrggbb name is put into the style sheet, so links and headings take the
    // colour passed in.
    QString html = QStringLiteral("<html><head><style>body{font-size:12px;margin:0;} a{color:%1;} h4{color:%1;"
                                  "margin:6px 0 2px 0;font-size:12px;}</style></head><body>")
                       .arg(accent.name());
    for (const auto& [heading, body] : notes)
        html += QStringLiteral("<h4>%1</h4><div>%2</div>").arg(heading.toHtmlEscaped(), body);
    return html + QStringLiteral("</body></html>");
}

QWidget* notesBlock(const QList<QPair<QString, QString>>& notes, const QColor& accent, int maxHeight, QWidget* parent)
{
    auto* browser = new NotesBrowser(parent);
    browser->setObjectName(QStringLiteral("releaseNotes"));
    browser->setHtml(notesHtml(notes, accent));
    browser->document()->setDocumentMargin(4);
    browser->setMaximumHeight(maxHeight);
    // The minimum is 80 px, or the maximum if that is smaller, so a block allowed at most 60 px is
    // held at exactly 60.
    browser->setMinimumHeight(std::min(maxHeight, 80));
    return browser;
}

QLabel* centered(const QString& text, QWidget* parent, const char* style = nullptr)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    // Plain text format shows any markup in the text literally, which matters for server-supplied
    // error and version strings.
    l->setTextFormat(Qt::PlainText);
    if (style) l->setProperty("textStyle", style);
    return l;
}

}  // namespace

UpdateDialog* UpdateDialog::open(QWidget* caller)
{
    // Parenting to the caller's top-level window makes the dialog block the whole window, not just
    // the caller; a null caller gives a parentless dialog.
    auto* dialog = new UpdateDialog(caller ? caller->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // QDialog::open shows the dialog window-modal and returns at once, so the check starts once
    // the dialog is up; with delete-on-close the returned pointer is only valid until the dialog
    // closes.
    dialog->QDialog::open();
    dialog->checkUpdate();
    return dialog;
}

UpdateDialog::UpdateDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("updateDialog"));
    setWindowTitle(lang().checkUpdate());
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(24, 20, 24, 16);
    l->setSpacing(16);
    auto* title = new QLabel(lang().checkUpdate(), this);
    title->setProperty("textStyle", "title");
    l->addWidget(title);
    contentArea_ = new QVBoxLayout();
    l->addLayout(contentArea_, 1);
    buttons_ = new QHBoxLayout();
    buttons_->setSpacing(8);
    l->addLayout(buttons_);
    // Builds the checking state before any result exists; the other builders dereference result_
    // and are only reached after showResult has stored one.
    rebuild();
}

void UpdateDialog::setState(State state)
{
    state_ = state;
    rebuild();
}

QPushButton* UpdateDialog::addButton(const QString& text, bool filled)
{
    auto* b = new QPushButton(text, this);
    b->setProperty("variant", filled ? "filled" : "text");
    b->setCursor(Qt::PointingHandCursor);
    buttons_->addWidget(b);
    return b;
}

void UpdateDialog::rebuild()
{
    // deleteLater instead of delete because rebuild can run inside the click handler of one of
    // these very buttons (retry calls checkUpdate); hiding first keeps the old content from
    // showing beside the new until it is gone.
    if (content_) {
        content_->hide();
        content_->deleteLater();
    }
    while (QLayoutItem* item = buttons_->takeAt(0)) {
        if (item->widget()) item->widget()->deleteLater();
        delete item;
    }
    chips_.clear();
    // These pointers name widgets just scheduled for deletion; nulling them keeps downloadUpdate,
    // the progress callback and changeEvent, which all test for null, away from them.
    bar_ = nullptr;
    progressBox_ = nullptr;
    downloadBtn_ = nullptr;
    switch (state_) {
    case State::checking: content_ = buildChecking(); break;
    case State::noUpdate: content_ = buildNoUpdate(); break;
    case State::hasUpdate: content_ = buildHasUpdate(); break;
    case State::error: content_ = buildError(); break;
    }
    // A fixed 420 px width keeps the dialog from changing width between states; adjustSize at the
    // end fits the height.
    content_->setFixedWidth(420);
    contentArea_->addWidget(content_);
    buttons_->addStretch(1);
    const QString cancelText = lang().cancel();
    switch (state_) {
    case State::checking:
        connect(addButton(cancelText, false), &QPushButton::clicked, this, &UpdateDialog::reject);
        break;
    case State::noUpdate:
        connect(addButton(lang().confirm(), false), &QPushButton::clicked, this, &UpdateDialog::accept);
        break;
    case State::hasUpdate: {
        connect(addButton(cancelText, false), &QPushButton::clicked, this, &UpdateDialog::reject);
        downloadBtn_ = addButton(QStringLiteral("应用内下载"), true);
        downloadBtn_->setObjectName(QStringLiteral("downloadButton"));
        downloadBtn_->setIcon(Icons::icon(QStringLiteral("download"), AppThemes::current().onPrimary, 18));
        // A rebuild during a download keeps this button disabled, so a second download cannot be
        // started.
        downloadBtn_->setEnabled(!downloading_);
        connect(downloadBtn_, &QPushButton::clicked, this, &UpdateDialog::downloadUpdate);
        break;
    }
    case State::error: {
        connect(addButton(cancelText, false), &QPushButton::clicked, this, &UpdateDialog::reject);
        auto* retry = addButton(lang().retry(), true);
        retry->setObjectName(QStringLiteral("retryButton"));
        connect(retry, &QPushButton::clicked, this, &UpdateDialog::checkUpdate);
        break;
    }
    }
    adjustSize();
}

QWidget* UpdateDialog::buildChecking()
{
    auto* w = new QWidget(this);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 12, 0, 12);
    auto* spinner = new QProgressBar(w);
    // A 0..0 range puts the bar into its indeterminate busy mode, so it serves as a spinner.
    spinner->setRange(0, 0);
    spinner->setMaximumWidth(160);
    l->addWidget(spinner, 0, Qt::AlignHCenter);
    l->addWidget(centered(QStringLiteral("正在检查更新..."), w, "secondary"));
    return w;
}

QWidget* UpdateDialog::buildNoUpdate()
{
    auto* w = new QWidget(this);
    auto* l = new QVBoxLayout(w);
    l->setSpacing(6);
    l->addWidget(new GlyphLabel(QStringLiteral("check_circle"), 48, Tone::success, w), 0, Qt::AlignHCenter);
    l->addWidget(centered(QStringLiteral("已经是最新版本"), w, "subtitle"));
    l->addWidget(centered(QStringLiteral("当前版本: v") + result_->currentVersion, w, "secondary"));
    if (!result_->latestVersion.isEmpty())
        l->addWidget(centered(QStringLiteral("服务端版本: v") + result_->latestVersion, w, "secondary"));
    return w;
}

QWidget* UpdateDialog::buildError()
{
    auto* w = new QWidget(this);
    auto* l = new QVBoxLayout(w);
    l->setSpacing(6);
    l->addWidget(new GlyphLabel(QStringLiteral("error"), 48, Tone::error, w), 0, Qt::AlignHCenter);
    l->addWidget(centered(lang().error(), w, "subtitle"));
    auto* text = centered(errorText_, w, "secondary");
    text->setObjectName(QStringLiteral("errorText"));
    // Caps the error text at four lines plus 4 px; a longer message is clipped instead of growing
    // the dialog.
    text->setMaximumHeight(text->fontMetrics().lineSpacing() * 4 + 4);
    l->addWidget(text);
    return w;
}

QWidget* UpdateDialog::buildHasUpdate()
{
    const AppTheme& t = AppThemes::current();
    auto* w = new QWidget(this);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(10);
    auto* head = new QHBoxLayout();
    head->setSpacing(12);
    head->addWidget(new GlyphLabel(QStringLiteral("system_update"), 32, Tone::primary, w));
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    auto* found = new QLabel(QStringLiteral("发现新版本 v") + result_->latestVersion, w);
    found->setTextFormat(Qt::PlainText);
    found->setProperty("textStyle", "subtitle");
    auto* current = new QLabel(QStringLiteral("当前版本: v") + result_->currentVersion, w);
    current->setProperty("textStyle", "caption");
    texts->addWidget(found);
    texts->addWidget(current);
    head->addLayout(texts, 1);
    l->addLayout(head);

    if (!result_->releaseNotes.isEmpty()) {
        auto* h = new QLabel(QStringLiteral("更新日志"), w);
        h->setProperty("textStyle", "subtitle");
        l->addWidget(h);
        l->addWidget(notesBlock(result_->releaseNotes, t.primary, 180, w));
    }
    if (!result_->previousReleaseNotes.isEmpty()) {
        auto* toggle = new QToolButton(w);
        toggle->setObjectName(QStringLiteral("previousNotesToggle"));
        toggle->setText(QStringLiteral("上个版本更新日志"));
        toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        toggle->setIcon(Icons::icon(QStringLiteral("expand_more"), t.onSurfaceVariant, 18));
        toggle->setCheckable(true);
        toggle->setStyleSheet(QStringLiteral("QToolButton:checked{background:transparent;}"));
        QWidget* block = notesBlock(result_->previousReleaseNotes, t.tertiary, 150, w);
        block->setObjectName(QStringLiteral("previousNotes"));
        block->hide();
        // With block as the context object, the connection ends with the notes block; resizing the
        // top-level window lets the dialog grow when the notes open and shrink when they close.
        connect(toggle, &QToolButton::toggled, block, [toggle, block](bool on) {
            block->setVisible(on);
            toggle->setIcon(Icons::icon(on ? QStringLiteral("expand_less") : QStringLiteral("expand_more"),
                                        AppThemes::current().onSurfaceVariant, 18));
            if (QWidget* top = toggle->window()) top->adjustSize();
        });
        l->addWidget(toggle, 0, Qt::AlignLeft);
        l->addWidget(block);
    }
    const QList<DownloadMirror> mirrors = enabledMirrors();
    if (!mirrors.isEmpty()) {
        auto* h = new QLabel(QStringLiteral("下载源"), w);
        h->setProperty("textStyle", "subtitle");
        l->addWidget(h);
        auto* row = new QHBoxLayout();
        row->setSpacing(8);
        auto* group = new QButtonGroup(w);
        group->setExclusive(true);
        // Index -1 makes a leading default chip, so chips_ has one more entry than mirrors: with
        // two mirrors, chip 0 is the default (-1), chips 1 and 2 are mirrors 0 and 1, and group
        // ids run 0..2.
        for (int i = -1; i < mirrors.size(); ++i) {
            auto* chip = new Chip(QString(), i < 0 ? QStringLiteral("默认") : mirrors[i].name, w);
            chip->setObjectName(QStringLiteral("mirrorChip"));
            chip->setCheckable(true);
            chip->setChecked(i == selectedMirror_);
            chip->setEnabled(!downloading_);
            group->addButton(chip, i + 1);
            connect(chip, &QAbstractButton::clicked, this, [this, i] { selectMirror(i); });
            row->addWidget(chip);
            chips_.append(chip);
        }
        row->addStretch(1);
        l->addLayout(row);
    }
    progressBox_ = new QWidget(w);
    auto* p = new QVBoxLayout(progressBox_);
    p->setContentsMargins(0, 4, 0, 0);
    bar_ = new QProgressBar(progressBox_);
    bar_->setObjectName(QStringLiteral("downloadProgress"));
    bar_->setRange(0, 0);  // indeterminate until the first report
    p->addWidget(bar_);
    auto* note = new QLabel(QStringLiteral("正在应用内下载更新包..."), progressBox_);
    note->setProperty("textStyle", "caption");
    p->addWidget(note);
    // The progress area is always built but visible only while downloading, so downloadUpdate only
    // has to show it.
    progressBox_->setVisible(downloading_);
    l->addWidget(progressBox_);
    return w;
}

// selectedMirror_ and chip positions count within this filtered list, not within result_->mirrors;
// with no result the list is empty.
QList<DownloadMirror> UpdateDialog::enabledMirrors() const
{
    QList<DownloadMirror> out;
    if (!result_) return out;
    for (const DownloadMirror& m : result_->mirrors)
        if (m.enabled) out.append(m);
    return out;
}

void UpdateDialog::selectMirror(int index)
{
    // The source is locked once a download has begun, so the checked chip always matches the
    // address in use.
    if (downloading_) return;
    selectedMirror_ = index;
    for (int i = 0; i < chips_.size(); ++i) static_cast<QAbstractButton*>(chips_[i])->setChecked(i - 1 == index);
}

void UpdateDialog::checkUpdate()
{
    // Each check gets a new id; a reply carrying an older id (for example from before a retry) is
    // dropped, as is any reply after the dialog was closed.
    const int id = ++checkId_;
    setState(State::checking);
    UpdateService::instance().checkForUpdate(this, [this, id](const UpdateResult& r) {
        if (closed_ || id != checkId_) return;
        showResult(r);
    });
}

void UpdateDialog::showResult(const UpdateResult& result)
{
    if (!result.error.isEmpty()) {
        // The check itself could not be made: say so rather than "up to date".
        result_.reset();
        errorText_ = result.error;
        setState(State::error);
        return;
    }
    result_ = result;
    const QList<DownloadMirror> mirrors = enabledMirrors();
    // A selection beyond the new result's enabled mirrors falls back to the default: selection 2
    // with two enabled mirrors becomes -1.
    if (selectedMirror_ >= mirrors.size()) selectedMirror_ = -1;
    setState(result.hasUpdate ? State::hasUpdate : State::noUpdate);
}

void UpdateDialog::downloadUpdate()
{
    if (!result_ || downloading_) return;
    const QList<DownloadMirror> mirrors = enabledMirrors();
    // The default source uses the primary address with an empty digest; only a chosen mirror
    // passes its sha256 to the service.
    QString url = result_->primaryDownloadUrl;
    QString digest;
    if (selectedMirror_ >= 0 && selectedMirror_ < mirrors.size()) {
        url = mirrors[selectedMirror_].url;
        digest = mirrors[selectedMirror_].sha256;
    }
    // A blank or whitespace-only address only shows a notice; no state changes and nothing is
    // started.
    if (url.trimmed().isEmpty()) {
        Snackbar::show(this, QStringLiteral("下载地址为空"), 4000);
        return;
    }
    // Flags and controls are switched before the request, so they are already locked when the
    // service starts calling back.
    downloading_ = true;
    progress_ = 0;
    if (downloadBtn_) downloadBtn_->setEnabled(false);
    for (QWidget* chip : chips_) chip->setEnabled(false);
    if (progressBox_) progressBox_->show();
    if (bar_) bar_->setRange(0, 0);
    adjustSize();
    UpdateService::instance().downloadUpdate(
        url, digest, this,
        [this](qint64 received, qint64 total) {
            // Reports with an unknown or zero total are skipped and the bar stays indeterminate;
            // otherwise 512 of 2048 bytes gives 0.25, shown as 250 on the 0..1000 bar.
            if (closed_ || total <= 0) return;
            progress_ = double(received) / double(total);
            if (bar_) {
                bar_->setRange(0, 1000);
                bar_->setValue(int(progress_ * 1000));
            }
        },
        [this](const UpdateDownloadResult& r) {
            if (closed_) return;  // dialog dismissed: nothing more to say
            downloading_ = false;
            // On failure the controls come back and the progress area hides, so another source can
            // be tried; the dialog stays open.
            if (!r.ok()) {
                Snackbar::show(this, QStringLiteral("下载失败: ") + r.error, 4000);
                if (downloadBtn_) downloadBtn_->setEnabled(true);
                for (QWidget* chip : chips_) chip->setEnabled(true);
                if (progressBox_) progressBox_->hide();
                return;
            }
            const auto opened = UpdateService::instance().openDownloadedFile(r.file, r.verified);
            // The notice is placed on the parent window when there is one, since this dialog
            // closes straight after.
            QWidget* anchor = parentWidget() ? parentWidget() : this;
            Snackbar::show(anchor, resultText(opened, r.file), 4000);
            // closed_ keeps late callbacks out, and accept goes around reject, so no cancel is
            // sent for the finished download.
            closed_ = true;
            QDialog::accept();
        });
}

QString UpdateDialog::resultText(UpdateService::OpenResult opened, const QString& file)
{
    switch (opened) {
    case UpdateService::OpenResult::file: return QStringLiteral("更新包已下载到 ") + file;
    case UpdateService::OpenResult::folder: return QStringLiteral("更新包未校验，已打开所在文件夹: ") + file;
    // The failed case, and any value not listed, falls through to the cannot-open text below.
    case UpdateService::OpenResult::failed: break;
    }
    return QStringLiteral("无法打开更新包: ") + file;
}

void UpdateDialog::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    // The download icon is drawn in a theme colour: draw it again after a re-theme.
    if (e->type() == QEvent::PaletteChange && downloadBtn_)
        downloadBtn_->setIcon(Icons::icon(QStringLiteral("download"), AppThemes::current().onPrimary, 18));
}

void UpdateDialog::reject()
{
    // The closed_ guard sends the cancel at most once even if reject runs again, and makes pending
    // check and download callbacks return early.
    if (!closed_) {
        closed_ = true;
        if (downloading_) UpdateService::instance().cancelDownload();
        downloading_ = false;
    }
    QDialog::reject();
}
