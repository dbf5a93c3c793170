/*
 * Shows a ranked list fetched from one or more hot_sources. load() opens a new load through
 * LoadRunner and tries the sources in order. fetchSource requests one source through
 * DataSourceService, sourceFetched parses the reply in the worker, and each failure moves on to
 * the next source through sourceFailed. The first source that yields items wins in
 * sourceSucceeded; if none does, allFailed shows the last failure and schedules one automatic
 * retry. render() picks the StateView mode from loading_, items_ and errorMessage_, and rebuilds
 * the HotRow widgets only when rowsDirty_ is set. While auto-refresh is on, a timer reloads from
 * the cache-allowed path; the refresh button forces a fresh fetch.
 */
#include "tools/data/hot_list_view.h"
#include "controller/SettingsController.h"
#include "core/AppTheme.h"
#include "core/Dimensions.h"
#include "logic/data/hot_sources.h"
#include "platform/UrlLauncher.h"
#include "service/DataSourceService.h"
#include "service/HttpService.h"
#include "service/ServiceHosts.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/LoadRunner.h"
#include "ui/kit/Labels.h"
#include "ui/kit/ScreenFrame.h"
#include "ui/kit/StateView.h"
#include "ui/kit/Surfaces.h"
#include "ui/kit/ToolTips.h"
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {
// Shared by all views; each view copies it in its constructor, so setDefaultTiming affects only
// views built after the call.
HotListView::Timing& defaultTiming()
{
    static HotListView::Timing timing;
    return timing;
}

bool isWebLink(const QString& url)
{
    const QString scheme = QUrl(url).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// A slim bar with a segment running along it while a reload is under way.
class ReloadBar : public QWidget {
public:
    explicit ReloadBar(QWidget* parent) : QWidget(parent), anim_(new QVariantAnimation(this))
    {
        setFixedHeight(3);
        anim_->setStartValue(0.0);
        anim_->setEndValue(1.0);
        anim_->setDuration(1400);
        // A loop count of -1 repeats the sweep for as long as the animation runs.
        anim_->setLoopCount(-1);
        connect(anim_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    }

protected:
    void showEvent(QShowEvent*) override
    {
        // With animations turned off the animation never starts, and paintEvent draws the segment
        // at a fixed phase of 0.3.
        if (SettingsController::instance().animationsEnabled()) anim_->start();
    }
    void hideEvent(QHideEvent*) override { anim_->stop(); }
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& t = AppThemes::current();
        QPainter p(this);
        p.fillRect(rect(), t.surfaceContainerHighest);
        const qreal phase = anim_->state() == QAbstractAnimation::Running ? anim_->currentValue().toReal() : 0.3;
        const qreal span = width() * 0.35;
        // The phase moves the segment from just off the left edge to just off the right edge. For
        // a width of 200 the span is 70, so x runs from -70 to 200, and phase 0.3 gives x = -70 +
        // 0.3 × 270 = 11.
        const qreal x = -span + phase * (width() + span);
        p.fillRect(QRectF(x, 0, span, height()), t.primary);
    }

private:
    QVariantAnimation* anim_;
};

// One ranked entry: the badge, the headline on at most two lines, the
// description on one line and the popularity at the end. A row whose link is
// an http(s) address opens it when clicked (or on Enter / Space).
class HotRow : public QWidget {
public:
    HotRow(int rank, const hot_sources::Item& item, std::function<void(const QString&)> open, QWidget* parent)
        : QWidget(parent), rank_(rank), item_(item), open_(std::move(open)), clickable_(isWebLink(item.url))
    {
        setObjectName(QStringLiteral("hotRow"));
        setAttribute(Qt::WA_Hover);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        QSizePolicy sp = sizePolicy();
        sp.setHeightForWidth(true);
        // Height-for-width tells layouts to ask heightForWidth, because the headline wraps
        // differently at each width.
        setSizePolicy(sp);
        setAccessibleName(item.title);
        if (clickable_) {
            setCursor(Qt::PointingHandCursor);
            // Only rows that can open a link take Tab focus and show the link as a tooltip.
            setFocusPolicy(Qt::TabFocus);
            setToolTip(plainToolTip(item.url));
        }
    }

    bool isClickable() const { return clickable_; }
    QString link() const { return item_.url; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override
    {
        // Title lines times line spacing, plus a 4-pixel gap and one small line when there is a
        // description. With a line spacing of 20, two title lines and no description, this is 40,
        // more than the 28-pixel badge, so the row is 40 + 2 × 10 = 60.
        const int textH = titleLines(textWidth(w)).size() * QFontMetrics(titleFont()).lineSpacing() +
                          (item_.desc.isEmpty() ? 0 : 4 + QFontMetrics(smallFont()).lineSpacing());
        return qMax(kBadge, textH) + 2 * kPadV;
    }
    QSize sizeHint() const override { return {400, heightForWidth(400)}; }
    // The smallest useful row is the badge plus vertical padding: 28 + 20 = 48.
    QSize minimumSizeHint() const override { return {160, kBadge + 2 * kPadV}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& t = AppThemes::current();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        // A focused row gets its outline in the primary colour, which is the only visible focus
        // mark.
        p.setPen(QPen(hasFocus() ? t.primary : t.outlineVariant, 1));
        p.setBrush(clickable_ && underMouse() ? t.surfaceContainerHigh : t.cardColor);
        p.drawRoundedRect(card, 12, 12);

        // Badge.
        const QRect badge(kPadH, (height() - kBadge) / 2, kBadge, kBadge);
        // Ranks 1 to 3 get the primary badge colour.
        const bool top = rank_ <= 3;
        p.setPen(Qt::NoPen);
        p.setBrush(top ? t.primary : t.surfaceContainerHighest);
        p.drawRoundedRect(badge, 8, 8);
        QFont badgeFont = font();
        badgeFont.setBold(true);
        // A smaller font lets three-digit ranks fit inside the 28-pixel badge.
        badgeFont.setPointSizeF(rank_ >= 100 ? 8.5 : 10.5);
        p.setFont(badgeFont);
        p.setPen(top ? t.onPrimary : t.onSurfaceVariant);
        p.drawText(badge, Qt::AlignCenter, QString::number(rank_));

        // Popularity at the end.
        int right = width() - kPadH;
        if (!item_.hot.isEmpty()) {
            const QFont f = smallFont(true);
            const QFontMetrics fm(f);
            // The popularity text is cut to at most a third of the row's width.
            const QString hotText = fm.elidedText(item_.hot, Qt::ElideRight, width() / 3);
            const int w = fm.horizontalAdvance(hotText);
            p.setFont(f);
            p.setPen(t.primary);
            p.drawText(QRect(right - w, 0, w, height()), Qt::AlignVCenter | Qt::AlignRight, hotText);
            // A 12-pixel gap separates the popularity text from the headline area.
            right -= w + 12;
        }

        // Headline and description, centred as a block beside the badge.
        const int left = kPadH + kBadge + 12;
        // The text width never drops below 10, so very narrow rows still lay out.
        const int tw = qMax(10, right - left);
        const QStringList lines = titleLines(tw);
        const QFontMetrics tfm(titleFont());
        const QFontMetrics sfm(smallFont());
        const int blockH = lines.size() * tfm.lineSpacing() + (item_.desc.isEmpty() ? 0 : 4 + sfm.lineSpacing());
        // The title and description are centred vertically as one block.
        int y = (height() - blockH) / 2;
        p.setFont(titleFont());
        p.setPen(t.onSurface);
        for (const QString& line : lines) {
            p.drawText(QRect(left, y, tw, tfm.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter, line);
            y += tfm.lineSpacing();
        }
        if (!item_.desc.isEmpty()) {
            y += 4;
            p.setFont(smallFont());
            p.setPen(t.onSurfaceVariant);
            p.drawText(QRect(left, y, tw, sfm.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter,
                       sfm.elidedText(item_.desc.simplified(), Qt::ElideRight, tw));
        }
    }

    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // The link opens only if the left button is released inside the row, so dragging off the
        // row before release cancels the click.
        if (clickable_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) open_(item_.url);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        if (clickable_ && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space))
            return open_(item_.url);
        QWidget::keyPressEvent(e);
    }

private:
    static constexpr int kBadge = 28;
    static constexpr int kPadH = 14;
    static constexpr int kPadV = 10;

    QFont titleFont() const
    {
        QFont f = font();
        f.setPointSizeF(13);
        return f;
    }
    QFont smallFont(bool bold = false) const
    {
        QFont f = font();
        f.setPointSizeF(9.5);
        f.setBold(bold);
        return f;
    }
    int textWidth(int w) const
    {
        int right = w - kPadH;
        if (!item_.hot.isEmpty()) {
            const QFontMetrics fm(smallFont(true));
            // Repeats paintEvent's sizing of the popularity text, so heightForWidth breaks the
            // headline into the same lines that are painted.
            right -= fm.horizontalAdvance(fm.elidedText(item_.hot, Qt::ElideRight, w / 3)) + 12;
        }
        return qMax(10, right - (kPadH + kBadge + 12));
    }
    // The headline broken into at most two lines, the second cut with an
    // ellipsis when the headline needs more.
    QStringList titleLines(int width) const
    {
        const QString text = item_.title.simplified();
        QTextLayout layout(text, titleFont());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        QStringList out;
        layout.beginLayout();
        // At most two lines. The second line takes all the remaining text from its start and is
        // elided to the width, so a long headline ends in an ellipsis.
        for (int i = 0; i < 2; ++i) {
            QTextLine line = layout.createLine();
            if (!line.isValid()) break;
            line.setLineWidth(width);
            if (i == 1) {
                const QString rest = text.mid(line.textStart());
                out << QFontMetrics(titleFont()).elidedText(rest, Qt::ElideRight, width);
            } else {
                // Trimmed so a space left at the wrap point is not drawn.
                out << text.mid(line.textStart(), line.textLength()).trimmed();
            }
        }
        layout.endLayout();
        // Keeps at least one entry, so the height always counts one title line.
        if (out.isEmpty()) out << QString();
        return out;
    }

    int rank_;
    hot_sources::Item item_;
    std::function<void(const QString&)> open_;
    bool clickable_;
};
}  // namespace

void HotListView::setDefaultTiming(const Timing& timing) { defaultTiming() = timing; }

HotListView::HotListView(const QStringList& sourceIds, const QString& browserHost, const QString& browserPath,
                         QWidget* parent)
    : QWidget(parent),
      browserUrl_(ServiceHosts::url(browserHost, browserPath)),
      timing_(defaultTiming()),
      items_(std::make_unique<QList<hot_sources::Item>>()),
      loads_(new LoadRunner(this)),
      client_(new QNetworkAccessManager(this)),
      refreshTimer_(new QTimer(this)),
      retryTimer_(new QTimer(this))
{
    for (const QString& id : sourceIds)
        if (const hot_sources::Source* s = hot_sources::findSource(id)) sources_ << s;
    // At least one id must name a known source.
    Q_ASSERT(!sources_.isEmpty());
    // Origins for every known host are resolved once per view and then used to build URLs and to
    // parse replies.
    for (const QString& name : hot_sources::hostNames()) origins_.insert(name, ServiceHosts::origin(name));
    // A timing without a clock falls back to the current local date-time.
    if (!timing_.clock) timing_.clock = [] { return QDateTime::currentDateTime(); };

    // The view's own network manager gets the proxy settings applied.
    HttpService::applyProxyTo(client_);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(QMargins());
    state_ = new StateView(this);
    root->addWidget(state_);

    auto* page = new QWidget;
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setSpacing(Dimensions::kGap);
    keepToolPadding(page, false);
    pageLayout->addWidget(buildToolbar());
    reloadBar_ = new ReloadBar(page);
    reloadBar_->setObjectName(QStringLiteral("hotReloadBar"));
    reloadBar_->hide();
    pageLayout->addWidget(reloadBar_);
    QScrollArea* scroll = makePageScroll(page);
    rowsHost_ = new QWidget(scroll);
    rowsLayout_ = new QVBoxLayout(rowsHost_);
    rowsLayout_->setContentsMargins(Dimensions::below(Dimensions::kToolSpacing));
    rowsLayout_->setSpacing(Dimensions::kGap);
    // The stretch stays as the last layout item; renderRows keeps it and inserts rows before it.
    rowsLayout_->addStretch(1);
    scroll->setWidget(rowsHost_);
    pageLayout->addWidget(scroll, 1);
    state_->setContent(page);

    state_->retryButton()->setObjectName(QStringLiteral("hotRetryButton"));
    connect(state_, &StateView::retryRequested, this, &HotListView::refresh);
    auto* browser = makeButton(ButtonKind::Outlined, QStringLiteral("浏览器打开"), QStringLiteral("open_in_browser"));
    browser->setObjectName(QStringLiteral("hotBrowserButton"));
    connect(browser, &QPushButton::clicked, this, [this] { openLink(browserUrl_); });
    state_->setErrorAction(browser);

    refreshTimer_->setObjectName(QStringLiteral("hotRefreshTimer"));
    // A tick is skipped while a load is running, so the periodic reload never aborts an ongoing
    // load; timed loads may be answered from the cache.
    connect(refreshTimer_, &QTimer::timeout, this, [this] {
        if (!loading_) load(false);
    });
    retryTimer_->setSingleShot(true);
    connect(retryTimer_, &QTimer::timeout, this, [this] {
        // Fires only if the view is still in an error state; a success or a newer load clears
        // errorMessage_ first.
        if (!errorMessage_.isEmpty()) load(true);
    });

    // The first load may be served from the cache; setAutoRefresh then starts the periodic timer.
    load(false);
    setAutoRefresh(true);
}

HotListView::~HotListView() = default;

QWidget* HotListView::buildToolbar()
{
    auto* bar = new QWidget;
    auto* l = new QHBoxLayout(bar);
    l->setContentsMargins(QMargins());
    l->setSpacing(Dimensions::kGap);
    countLabel_ = new QLabel(bar);
    countLabel_->setObjectName(QStringLiteral("hotCountLabel"));
    countLabel_->setProperty("textStyle", QStringLiteral("subtitle"));
    l->addWidget(countLabel_);
    infoLabel_ = new ElidedLabel(bar, "caption");
    infoLabel_->setObjectName(QStringLiteral("hotInfoLabel"));
    l->addWidget(infoLabel_, 1);
    auto* autoLabel = new QLabel(QStringLiteral("自动"), bar);
    autoLabel->setProperty("textStyle", QStringLiteral("caption"));
    autoSwitch_ = new QCheckBox(bar);
    autoSwitch_->setObjectName(QStringLiteral("hotAutoSwitch"));
    autoSwitch_->setProperty("switch", true);
    autoSwitch_->setChecked(true);
    autoSwitch_->setAccessibleName(QStringLiteral("自动刷新"));
    const QString tip = QStringLiteral("自动刷新 (5分钟)");
    autoLabel->setToolTip(tip);
    autoSwitch_->setToolTip(tip);
    connect(autoSwitch_, &QCheckBox::toggled, this, &HotListView::setAutoRefresh);
    l->addWidget(autoLabel);
    l->addWidget(autoSwitch_);
    refreshButton_ = makeIconButton(QStringLiteral("refresh"), QStringLiteral("刷新"), bar);
    refreshButton_->setObjectName(QStringLiteral("hotRefreshButton"));
    connect(refreshButton_, &QToolButton::clicked, this, &HotListView::refresh);
    l->addWidget(refreshButton_);
    return bar;
}

int HotListView::itemCount() const { return items_->size(); }

bool HotListView::isRefreshTimerActive() const { return refreshTimer_->isActive(); }

bool HotListView::isRetryPending() const { return retryTimer_->isActive(); }

void HotListView::refresh()
{
    // A manual refresh resets the retry count, so a later failure again earns one automatic retry.
    automaticRetries_ = 0;
    load(true);
}

void HotListView::setAutoRefresh(bool enabled)
{
    autoRefresh_ = enabled;
    {
        // The blocker stops the programmatic setChecked from emitting toggled and calling this
        // method again.
        const QSignalBlocker block(autoSwitch_);
        autoSwitch_->setChecked(enabled);
    }
    refreshTimer_->stop();
    // Stopping first makes the period count from now, even if the timer was already running.
    if (enabled) refreshTimer_->start(timing_.refreshPeriodMs);
}

void HotListView::load(bool forceRefresh)
{
    // Each load starts with no error and no pending failure; "unknown" is the default failure
    // kind.
    loading_ = true;
    errorMessage_.clear();
    errorKind_.clear();
    pendingMessage_.clear();
    pendingKind_ = QStringLiteral("unknown");
    QObject* load = loads_->begin();  // an older load is aborted and its replies dropped from here on
    // Renders before fetching: with no items this shows the loading page, otherwise the list stays
    // and the reload bar appears.
    render();
    fetchSource(0, forceRefresh, load);
}

void HotListView::fetchSource(int index, bool forceRefresh, QObject* load)
{
    // Past the last source, the chain ends in allFailed with the last recorded failure.
    if (index >= sources_.size()) return allFailed();
    const hot_sources::Source& source = *sources_[index];
    DataSourceRequest r;
    r.name = source.name;
    r.url = hot_sources::sourceUrl(source, origins_);
    r.headers = hot_sources::requestHeaders();
    r.cacheDurationSeconds = hot_sources::kCacheSeconds;
    r.timeouts = {timing_.connectTimeoutMs, timing_.receiveTimeoutMs};
    // The load object goes along with the request, and the callback carries index and forceRefresh
    // so the chain can continue with the next source.
    DataSourceService::instance().fetch(client_, r, forceRefresh, load,
                                        [this, index, forceRefresh, load](const DataSourceOutcome& outcome) {
                                            sourceFetched(index, forceRefresh, load, outcome);
                                        });
}

void HotListView::sourceFetched(int index, bool forceRefresh, QObject* load, const DataSourceOutcome& outcome)
{
    if (!outcome.result) {
        const HttpRequestException& e = *outcome.error;
        const hot_sources::Failure f = hot_sources::describeFailure(e.kind, e.message, e.statusCode);
        // The HTTP error is turned into a message and a kind, and the next source is tried.
        return sourceFailed(index, forceRefresh, load, f.message, f.kind);
    }
    // Pages can be megabytes: the parser runs off the UI thread.
    hot_sources::Data data;
    data.json = outcome.result->json;
    data.text = outcome.result->text;
    const hot_sources::Source* source = sources_[index];
    // Copies of the source pointer, the data and the origins go into the worker lambda, so parsing
    // reads none of the view's members.
    loads_->run(
        load, [source, data, origins = origins_] { return hot_sources::parse(*source, data, origins); },
        [this, index, forceRefresh, load](std::optional<QList<hot_sources::Item>> items) {
            // A parse that yields no items counts as a failure of kind "empty", and the next
            // source is tried.
            if (items && !items->isEmpty()) return sourceSucceeded(index, std::move(*items));
            sourceFailed(index, forceRefresh, load, hot_sources::emptyMessage(), QStringLiteral("empty"));
        },
        [this, index, forceRefresh, load](const QString& error) {
            sourceFailed(index, forceRefresh, load, QStringLiteral("请求异常: ") + error, QStringLiteral("unknown"));
        });
}

void HotListView::sourceFailed(int index, bool forceRefresh, QObject* load, const QString& message, const QString& kind)
{
    // Each failure overwrites the previous one, so only the last source's failure can be shown.
    pendingMessage_ = message;
    pendingKind_ = kind;
    fetchSource(index + 1, forceRefresh, load);
}

void HotListView::sourceSucceeded(int index, QList<hot_sources::Item> items)
{
    *items_ = std::move(items);
    loading_ = false;
    // The update time comes from the clock in the timing.
    lastUpdated_ = timing_.clock();
    sourceLabel_ = sources_[index]->name;
    automaticRetries_ = 0;
    // Only a success marks the rows for rebuilding; every other render reuses the existing row
    // widgets.
    rowsDirty_ = true;
    render();
}

void HotListView::allFailed()
{
    errorMessage_ = pendingMessage_;
    errorKind_ = pendingKind_;
    loading_ = false;
    render();
    // One automatic retry per run of failures: the count stays at 1 until a success or a manual
    // refresh, and the retry goes through load(true), which does not reset it, so a failed retry
    // schedules nothing more.
    if (automaticRetries_ == 0) {
        automaticRetries_ = 1;
        retryTimer_->start(timing_.retryDelayMs);
    }
}

void HotListView::openLink(const QString& url)
{
    // Empty or invalid URLs are ignored.
    if (url.isEmpty()) return;
    const QUrl u(url);
    if (!u.isValid()) return;
    UrlLauncher::openRemoteLink(u);
}

void HotListView::render()
{
    const bool empty = items_->isEmpty();
    // Only a load with nothing yet to show takes over the page with the loading state.
    if (loading_ && empty) {
        state_->showLoading(QString());
        return;
    }
    // The error page appears only when there are no items; after an earlier success a failure
    // leaves the list in place.
    if (empty && !errorMessage_.isEmpty()) {
        // A failure to reach the server at all may be helped by a proxy.
        const bool network = errorKind_ == QLatin1String("dns") || errorKind_ == QLatin1String("connection") ||
                             errorKind_ == QLatin1String("timeout");
        // The proxy hint appears only for the dns, connection and timeout kinds.
        state_->setErrorHint(network ? QStringLiteral("提示: 可在设置中配置代理以改善连接") : QString());
        state_->showError(errorMessage_);
        return;
    }
    countLabel_->setText(QStringLiteral("共 %1 条").arg(items_->size()));
    QString info;
    if (lastUpdated_.isValid()) {
        if (!sourceLabel_.isEmpty()) info = sourceLabel_ + QStringLiteral(" · ");
        // The info line is the source name, " · ", then the update time as HH:mm:ss; it stays
        // empty until the first success.
        info += QStringLiteral("更新于 ") + lastUpdated_.toString(QStringLiteral("HH:mm:ss"));
    }
    infoLabel_->setFullText(info);
    // The refresh button is disabled while a load is running.
    refreshButton_->setEnabled(!loading_);
    reloadBar_->setVisible(loading_ && !empty);
    if (rowsDirty_) renderRows();
    state_->showContent();
}

void HotListView::renderRows()
{
    rowsDirty_ = false;
    // Removes and deletes every row but leaves the trailing stretch in place.
    while (rowsLayout_->count() > 1) {
        QLayoutItem* item = rowsLayout_->takeAt(0);
        delete item->widget();
        delete item;
    }
    int rank = 0;
    for (const hot_sources::Item& item : *items_) {
        // Ranks start at 1 and follow the item order.
        auto* row = new HotRow(++rank, item, [this](const QString& url) { openLink(url); }, rowsHost_);
        rowsLayout_->insertWidget(rowsLayout_->count() - 1, row);
    }
}
