/*
 * Runs a tabbed private browser on a BrowserBackend. The shared state is tabs_, one record per
 * page with its URL, title, loading and history flags, and active_, which is -1 when there is no
 * tab. Page signals find their tab with indexOf and update it, then call rebuildStrip, which
 * recreates every tab entry, and or refresh. refresh sets the state view, toolbar, lock and
 * progress from the active tab. The engine starts after the first shown frame, and a failure to
 * start goes through error_ and unavailable_ to the state view's error. Closing the last tab opens
 * a new one.
 */
#include "tools/network/safe_browser.h"
#include "core/Dimensions.h"
#include "core/AppTheme.h"
#include "logic/network/safe_browser.h"
#include "platform/BrowserBackend.h"
#include "platform/UrlLauncher.h"
#include "platform/WebEngineBackend.h"
#include "service/ServiceHosts.h"
#include "tools/ToolBuilders.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/FirstFrame.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/Snackbar.h"
#include "ui/kit/StateView.h"
#include "ui/kit/ToolTips.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <stdexcept>

namespace {

// openNewTab refuses a new tab once this many are open; its notice repeats the number 10 in its
// text.
constexpr int kMaxTabs = 10;

// One entry of the tab strip: spinner or globe, title, close cross. The
// active entry has the surface colour and a 2-px primary underline.
class TabEntry : public QWidget {
public:
    // The title is elided in paint and shown in full in the tooltip; a loading tab shows a spinner
    // in place of the globe.
    TabEntry(const QString& title, bool active, bool loading, QWidget* parent)
        : QWidget(parent), title_(title), active_(active)
    {
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
        setMinimumWidth(90);
        setMaximumWidth(220);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setFixedHeight(38);
        setToolTip(plainToolTip(title));
        auto* h = new QHBoxLayout(this);
        h->setContentsMargins(Dimensions::kLinePadding);
        h->setSpacing(6);
        if (loading) {
            auto* spinner = new BusySpinner(14, this);
            spinner->setRunning(true);
            h->addWidget(spinner);
        } else {
            h->addWidget(new GlyphLabel(QStringLiteral("public"), 14, Tone::onSurfaceVariant, this));
        }
        h->addStretch(1);
        close = makeIconButton(QStringLiteral("close"), QStringLiteral("关闭标签页"), this, 22, 14);
        close->setObjectName(QStringLiteral("closeTabButton"));
        h->addWidget(close);
        QFont f = font();
        f.setPixelSize(13);
        f.setBold(active);
        setFont(f);
    }
    QSize sizeHint() const override
    {
        // The preferred width is the title's advance plus 64 px for the glyph, close button and
        // margins, clamped to 90–220. For example, an advance of 100 gives 164, and one of 200
        // gives 220.
        return {std::clamp(fontMetrics().horizontalAdvance(title_) + 64, 90, 220), 38};
    }
    QToolButton* close;
    std::function<void()> onClick;

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& t = AppThemes::current();
        QPainter p(this);
        if (active_) {
            p.fillRect(rect(), t.surface);
            p.fillRect(QRect(0, height() - 2, width(), 2), t.primary);
        } else if (underMouse()) {
            p.fillRect(rect(), AppThemes::withAlpha(t.onSurface, 12));
        }
        // Text runs from 30 px, past the leading glyph, to 4 px before the close button; max(0, …)
        // keeps the width from going negative when the entry is squeezed.
        const int left = 30;
        const int right = close->geometry().left() - 4;
        p.setPen(active_ ? t.onSurface : t.onSurfaceVariant);
        // The text band stops 2 px short of the bottom so it never overlaps the active underline.
        p.drawText(QRect(left, 0, std::max(0, right - left), height() - 2), Qt::AlignVCenter | Qt::AlignLeft,
                   fontMetrics().elidedText(title_, Qt::ElideRight, std::max(0, right - left)));
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Only a left release inside the entry switches tabs, and only if onClick has been set.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onClick) onClick();
    }

private:
    QString title_;
    bool active_;
};

// A 34-px toolbar button with a 20-px glyph, named for lookups by object name.
QToolButton* toolbarButton(const QString& glyph, const QString& tooltip, const QString& name, QWidget* parent)
{
    QToolButton* b = makeIconButton(glyph, tooltip, parent, 34, 20);
    b->setObjectName(name);
    return b;
}

}  // namespace

// Both addresses come from the "web_search" service host; searchPrefix is handed to
// addressForInput for non-address input.
QString SafeBrowserTool::startPage() { return ServiceHosts::url(QStringLiteral("web_search"), QStringLiteral("/")); }
QString SafeBrowserTool::searchPrefix() { return ServiceHosts::url(QStringLiteral("web_search"), QStringLiteral("/search?q=")); }

SafeBrowserTool::SafeBrowserTool(BrowserBackend* backend, QWidget* parent)
    : QWidget(parent), backend_(backend ? backend : new WebEngineBackend)
{
    backend_->setParent(this);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(QMargins());
    // The browser: tab strip, toolbar, progress line, stacked pages.
    // An unavailable engine or a failed start is the state view's failure,
    // with "外部浏览器打开" beside "重试".
    browserState_ = new StateView(this);
    browserState_->setObjectName(QStringLiteral("browserState"));
    root->addWidget(browserState_);
    browserState_->retryButton()->setObjectName(QStringLiteral("retryButton"));
    // Retry opens a new tab, which checks the backend's availability again.
    connect(browserState_, &StateView::retryRequested, this, [this] { openNewTab(); });
    QPushButton* external = makeButton(ButtonKind::Outlined, QStringLiteral("外部浏览器打开"), QStringLiteral("open_in_browser"));
    external->setObjectName(QStringLiteral("externalButton"));
    // The external button always opens the start page, not the current tab's address.
    connect(external, &QPushButton::clicked, this, [] { UrlLauncher::openUrl(QUrl(startPage())); });
    browserState_->setErrorAction(external);
    auto* browser = new QWidget;
    auto* bv = new QVBoxLayout(browser);
    bv->setContentsMargins(QMargins());
    bv->setSpacing(0);

    strip_ = new QWidget(browser);
    strip_->setObjectName(QStringLiteral("tabStrip"));
    strip_->setFixedHeight(38);
    strip_->setAttribute(Qt::WA_StyledBackground);
    strip_->setProperty("surface", QStringLiteral("page"));
    stripLayout_ = new QHBoxLayout(strip_);
    stripLayout_->setContentsMargins(Dimensions::horizontal(Dimensions::kGap));
    stripLayout_->setSpacing(2);
    bv->addWidget(strip_);

    auto* toolbar = new QWidget(browser);
    toolbar->setAttribute(Qt::WA_StyledBackground);
    toolbar->setProperty("surface", QStringLiteral("surface"));
    auto* tb = new QHBoxLayout(toolbar);
    tb->setContentsMargins(Dimensions::kBarPadding);
    tb->setSpacing(4);
    backButton_ = toolbarButton(QStringLiteral("arrow_back"), QStringLiteral("后退"), QStringLiteral("backButton"), toolbar);
    forwardButton_ = toolbarButton(QStringLiteral("arrow_forward"), QStringLiteral("前进"), QStringLiteral("forwardButton"), toolbar);
    reloadButton_ = toolbarButton(QStringLiteral("refresh"), QStringLiteral("刷新"), QStringLiteral("reloadButton"), toolbar);
    homeButton_ = toolbarButton(QStringLiteral("home"), QStringLiteral("主页"), QStringLiteral("homeButton"), toolbar);
    lock_ = new GlyphLabel(QStringLiteral("lock_open"), 18, Tone::error, toolbar);
    lock_->setObjectName(QStringLiteral("lockIcon"));
    address_ = new QLineEdit(toolbar);
    address_->setObjectName(QStringLiteral("addressInput"));
    address_->setPlaceholderText(QStringLiteral("输入网址或搜索内容"));
    address_->setProperty("variant", QStringLiteral("search"));
    duplicateButton_ = toolbarButton(QStringLiteral("open_in_new"), QStringLiteral("在新标签页打开当前页面"),
                                     QStringLiteral("duplicateButton"), toolbar);
    auto* badge = new QLabel(QStringLiteral("无痕"), toolbar);
    badge->setObjectName(QStringLiteral("privateBadge"));
    badge->setToolTip(QStringLiteral("无痕模式，关闭标签页后清除缓存"));
    badge->setAttribute(Qt::WA_StyledBackground);
    badge->setProperty("surface", QStringLiteral("panel"));
    badge->setProperty("textStyle", QStringLiteral("caption"));
    badge->setContentsMargins(Dimensions::kChipPadding);
    for (QWidget* w : std::initializer_list<QWidget*>{backButton_, forwardButton_, reloadButton_, homeButton_}) tb->addWidget(w);
    tb->addSpacing(4);
    tb->addWidget(lock_);
    tb->addWidget(address_, 1);
    tb->addWidget(duplicateButton_);
    tb->addWidget(badge);
    bv->addWidget(toolbar);

    progress_ = new QProgressBar(browser);
    progress_->setObjectName(QStringLiteral("loadProgress"));
    // A 0–0 range makes the bar an indeterminate busy bar; only its visibility follows loading.
    progress_->setRange(0, 0);
    progress_->setTextVisible(false);
    progress_->setFixedHeight(2);
    auto* progressHolder = new QWidget(browser);  // keeps the 2 px when the bar hides
    progressHolder->setFixedHeight(2);
    auto* ph = new QVBoxLayout(progressHolder);
    ph->setContentsMargins(QMargins());
    ph->addWidget(progress_);
    bv->addWidget(progressHolder);

    pages_ = new QStackedWidget(browser);
    pages_->setObjectName(QStringLiteral("pages"));
    bv->addWidget(pages_, 1);
    browserState_->setContent(browser);
    // The loading state stays until the first tab is created, or until refresh shows an error.
    browserState_->showLoading(QStringLiteral("正在启动浏览器..."));


    connect(backButton_, &QToolButton::clicked, this, [this] {
        // Every toolbar action does nothing while active_ is -1.
        if (active_ >= 0) tabs_[active_].page->back();
    });
    connect(forwardButton_, &QToolButton::clicked, this, [this] {
        if (active_ >= 0) tabs_[active_].page->forward();
    });
    connect(reloadButton_, &QToolButton::clicked, this, [this] {
        if (active_ < 0) return;
        // The reload button stops the page while it loads; refresh swaps its glyph and tooltip to
        // match.
        if (tabs_[active_].loading)
            tabs_[active_].page->stop();
        else
            tabs_[active_].page->reload();
    });
    connect(homeButton_, &QToolButton::clicked, this, [this] {
        if (active_ >= 0) tabs_[active_].page->load(startPage());
    });
    connect(duplicateButton_, &QToolButton::clicked, this, [this] {
        if (active_ >= 0) openNewTab(tabs_[active_].url);
    });
    connect(address_, &QLineEdit::returnPressed, this, [this] { navigate(address_->text()); });
}

SafeBrowserTool::~SafeBrowserTool()
{
    // Every page goes before the backend and its session.
    for (Tab& tab : tabs_) releaseTab(tab);
    // The pages are released through releaseTab first, then the records are dropped.
    tabs_.clear();
}

void SafeBrowserTool::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // started_ limits this to the first show, so hiding and showing again opens no extra tabs.
    if (started_) return;
    started_ = true;
    // The engine starts once the page's first frame is out: creating the
    // first page starts the web engine, which takes far longer than a frame.
    afterFirstFrame(this, [this] {
        // The tab list is checked again because a retry may already have opened a tab before the
        // frame arrived.
        if (tabs_.isEmpty()) openNewTab();
    });
}

QString SafeBrowserTool::addressText() const { return address_->text(); }

// A linear search by page pointer. The handlers look the index up on every signal because closing
// a tab shifts the indices after it, and -1 means the page is no longer listed.
int SafeBrowserTool::indexOf(BrowserPage* page) const
{
    for (int i = 0; i < tabs_.size(); ++i)
        if (tabs_.at(i).page == page) return i;
    return -1;
}

void SafeBrowserTool::openNewTab(const QString& requested)
{
    // An empty request opens the start page.
    const QString url = requested.isEmpty() ? startPage() : requested;
    // The limit is checked before asking the backend, so a full strip never creates a page.
    if (tabs_.size() >= kMaxTabs) {
        Snackbar::show(this, QStringLiteral("最多只能打开 10 个标签页"), 1000);
        return;
    }
    // An unavailable engine sets unavailable_, so refresh shows the unavailable error whatever
    // tabs exist.
    const QString problem = backend_->unavailableReason();
    if (!problem.isEmpty()) {
        unavailable_ = true;
        error_ = problem;
        refresh();
        return;
    }
    BrowserPage* page = nullptr;
    // A std::runtime_error's message is used as is, with a fallback when it is empty; other
    // std::exception types get a prefix. refresh shows either error only while no tab exists.
    try {
        page = backend_->createPage(pages_);
    } catch (const std::runtime_error& e) {
        error_ = QString::fromUtf8(e.what());
        if (error_.isEmpty()) error_ = QStringLiteral("Qt WebEngine 初始化失败");
        refresh();
        return;
    } catch (const std::exception& e) {
        error_ = QStringLiteral("浏览器初始化失败: ") + QString::fromUtf8(e.what());
        refresh();
        return;
    }
    connect(page, &BrowserPage::urlChanged, this, [this, page](const QString& u) {
        const int i = indexOf(page);
        if (i < 0) return;
        tabs_[i].url = u;
        if (i == active_) address_->setText(u);
        refresh();
    });
    connect(page, &BrowserPage::titleChanged, this, [this, page](const QString& t) {
        const int i = indexOf(page);
        // Blank titles are ignored, so a tab keeps its last non-blank title.
        if (i < 0 || t.trimmed().isEmpty()) return;
        tabs_[i].title = t.trimmed();
        rebuildStrip();
    });
    connect(page, &BrowserPage::loadingChanged, this, [this, page](bool loading) {
        const int i = indexOf(page);
        if (i < 0) return;
        tabs_[i].loading = loading;
        rebuildStrip();
        refresh();
    });
    connect(page, &BrowserPage::historyChanged, this, [this, page](bool back, bool forward) {
        const int i = indexOf(page);
        if (i < 0) return;
        tabs_[i].canGoBack = back;
        tabs_[i].canGoForward = forward;
        refresh();
    });
    // A failed load only ends the tab's loading state; the page itself shows whatever the engine
    // shows.
    connect(page, &BrowserPage::loadFailed, this, [this, page] {
        const int i = indexOf(page);
        if (i < 0) return;
        tabs_[i].loading = false;
        rebuildStrip();
        refresh();
    });
    // The view joins the stack here, and refresh then makes it the current widget.
    pages_->addWidget(page->view());
    Tab tab;
    tab.page = page;
    tab.url = url;
    tabs_ << tab;
    // The new tab always becomes the active one.
    active_ = int(tabs_.size()) - 1;
    // A successful open clears any earlier failure, so refresh shows the content again.
    unavailable_ = false;
    error_.clear();
    address_->setText(url);
    page->load(url);
    rebuildStrip();
    refresh();
}

void SafeBrowserTool::navigate(const QString& text)
{
    if (active_ < 0) return;
    // addressForInput turns the typed text into a URL or a search address; an empty result loads
    // nothing.
    const QString target = safe_browser::addressForInput(text, searchPrefix());
    if (target.isEmpty()) return;
    tabs_[active_].page->load(target);
}

void SafeBrowserTool::switchTab(int index)
{
    // Out-of-range indexes are ignored.
    if (index < 0 || index >= tabs_.size()) return;
    active_ = index;
    address_->setText(tabs_.at(index).url);
    rebuildStrip();
    refresh();
}

void SafeBrowserTool::releaseTab(Tab& tab)
{
    if (!tab.page) return;
    // The page's signals are cut first, so nothing from the dying page reaches the handlers; its
    // cache is cleared before the page is deleted.
    disconnect(tab.page, nullptr, this, nullptr);
    tab.page->clearCache();
    delete tab.page;
    tab.page = nullptr;
}

void SafeBrowserTool::closeTab(int index)
{
    if (index < 0 || index >= tabs_.size()) return;
    releaseTab(tabs_[index]);
    tabs_.removeAt(index);
    // activeAfterClose picks the new active index from the closed index, the old active index and
    // the remaining count; the address line is emptied when the result is negative.
    active_ = safe_browser::activeAfterClose(index, active_, int(tabs_.size()));
    address_->setText(active_ >= 0 ? tabs_.at(active_).url : QString());
    rebuildStrip();
    refresh();
    // Closing the last tab opens the start page, so the strip stays empty only if that open fails.
    if (tabs_.isEmpty()) openNewTab();
}

void SafeBrowserTool::rebuildStrip()
{
    // Old entries are hidden and lose their object names before deleteLater, so a lookup by name
    // until then finds only the new entries.
    while (QLayoutItem* item = stripLayout_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->setObjectName(QString());
            w->deleteLater();
        }
        delete item;
    }
    for (int i = 0; i < tabs_.size(); ++i) {
        const Tab& tab = tabs_.at(i);
        auto* entry = new TabEntry(tab.title, i == active_, tab.loading, strip_);
        entry->setObjectName(QStringLiteral("tab%1").arg(i));
        // The captured index stays valid because every change to tabs_ rebuilds the strip.
        entry->onClick = [this, i] { switchTab(i); };
        // The entry is rebuilt by the close: leave its click handler first.
        connect(entry->close, &QToolButton::clicked, this,
                [this, i] { QMetaObject::invokeMethod(this, [this, i] { closeTab(i); }, Qt::QueuedConnection); });
        stripLayout_->addWidget(entry);
    }
    // The add button is recreated after the entries on each rebuild, so it always sits at the end
    // of the strip.
    QToolButton* add = makeIconButton(QStringLiteral("add"), QStringLiteral("新标签页"), strip_, 30, 18);
    add->setObjectName(QStringLiteral("newTabButton"));
    connect(add, &QToolButton::clicked, this, [this] { openNewTab(); });
    stripLayout_->addWidget(add);
    stripLayout_->addStretch(1);
}

void SafeBrowserTool::refresh()
{
    // The error view shows when the engine is unavailable, or when starting failed and no tab
    // exists; an error with tabs open leaves the content shown.
    if (unavailable_ || (!error_.isEmpty() && tabs_.isEmpty())) {
        browserState_->setErrorTitle(unavailable_ ? QStringLiteral("Qt WebEngine 不可用") : QStringLiteral("浏览器初始化失败"));
        browserState_->showError(!error_.isEmpty() ? error_ : QStringLiteral("未检测到 Qt WebEngine 运行时。"));
        return;
    }
    // No active tab without an error means a start is still pending.
    if (active_ < 0) {
        browserState_->showLoading(QStringLiteral("正在启动浏览器..."));
        return;
    }
    browserState_->showContent();
    const Tab& tab = tabs_.at(active_);
    pages_->setCurrentWidget(tab.page->view());
    backButton_->setEnabled(tab.canGoBack);
    forwardButton_->setEnabled(tab.canGoForward);
    setIconButtonGlyph(reloadButton_, tab.loading ? QStringLiteral("close") : QStringLiteral("refresh"));
    reloadButton_->setToolTip(tab.loading ? QStringLiteral("停止") : QStringLiteral("刷新"));
    const bool secure = tab.url.startsWith(QLatin1String("https://"));
    lock_->setGlyph(secure ? QStringLiteral("lock") : QStringLiteral("lock_open"));
    lock_->setTone(secure ? Tone::success : Tone::error);
    lock_->setToolTip(secure ? QStringLiteral("安全连接 (https)") : QStringLiteral("连接不安全"));
    // The progress line shows only while the active tab loads; its holder keeps the 2-px gap when
    // it hides.
    progress_->setVisible(tab.loading);
}

TOVIK_TOOL(safe_browser, SafeBrowserTool)
