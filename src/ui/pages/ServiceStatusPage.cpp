/*
 * Draws the service status page from a ServiceStatusSource: a header card with an overall state
 * dot, a state text, a service count and a refresh button, then a scroll area with one group per
 * category, each a grid of endpoint cards showing a dot, a title and a wrapped row of chips.
 * build() is the single redraw path: it reads the source afresh, deletes every previous group
 * widget and creates new ones, and records what it showed in groups_ and shown_ for the test
 * accessors. refresh() runs it on show, on the 30 s timer while shown and on the button; health
 * events go through a zero-interval timer so a burst yields one build, and resize or palette
 * changes rebuild too. The constructor must create the header widgets and content layout before
 * calling build(), which dereferences them.
 */
#include "ui/pages/ServiceStatusPage.h"
#include "ui/kit/Surfaces.h"
#include "class/ApiConfig.h"
#include "core/AppTheme.h"
#include "core/Icons.h"
#include "service/ApiManager.h"
#include "service/EventBus.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace {
// Interval of periodic_, which only runs between showEvent and hideEvent.
constexpr int kRedrawPeriodMs = 30000;
constexpr int kTwoColumnWidth = 900;  // page width from which cards stand two by two

// Includes alpha (#AARRGGBB), so translucent theme colours keep their transparency in style
// sheets.
QString css(const QColor& c)
{
    return c.name(QColor::HexArgb);
}

class Dot : public QWidget {
public:
    // A circle of `size` centred in a box `boxHeight` high (the first text line).
    Dot(int size, QWidget* parent, int boxHeight = 0) : QWidget(parent), size_(size)
    {
        // The height is at least size, so the circle is never clipped; Dot(12, card, 20) is 12×20
        // with the circle 4 px down.
        setFixedSize(size, qMax(size, boxHeight));
    }
    void setColor(const QColor& c)
    {
        color_ = c;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // Paints a translucent halo at alpha 60 and a solid inner disc inset by 20% on each side;
        // for size 16 the inner disc is 9.6 px wide, starting 3.2 px in.
        const double top = (height() - size_) / 2.0;
        p.setBrush(AppThemes::withAlpha(color_, 60));
        p.drawEllipse(QRectF(0, top, size_, size_));
        p.setBrush(color_);
        const double inset = size_ * 0.2;
        p.drawEllipse(QRectF(inset, top + inset, size_ - 2 * inset, size_ - 2 * inset));
    }

private:
    int size_;
    QColor color_;
};

// A wrapped row of small coloured texts on tinted pills.
class ChipRow : public QWidget {
public:
    // Reports height-for-width so the card layout grows taller when the chips wrap onto more
    // lines.
    explicit ChipRow(QList<ServiceStatusPage::Chip> chips, QWidget* parent) : QWidget(parent), chips_(std::move(chips))
    {
        QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Preferred);
        sp.setHeightForWidth(true);
        setSizePolicy(sp);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override { return layoutFor(w).second; }
    // The hint is one unwrapped line: chip widths plus gaps between them, with the trailing gap
    // removed.
    QSize sizeHint() const override
    {
        int w = 0;
        for (const auto& c : chips_) w += chipWidth(c) + kGap;
        return {qMax(0, w - kGap), chips_.isEmpty() ? 0 : kHeight};
    }
    // A minimum width of 0 lets the layout squeeze the row to any width; wrapping then supplies
    // the height.
    QSize minimumSizeHint() const override { return {0, chips_.isEmpty() ? 0 : kHeight}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setFont(chipFont());
        const auto rects = layoutFor(width()).first;
        for (int i = 0; i < chips_.size(); ++i) {
            const auto& c = chips_[i];
            p.setPen(Qt::NoPen);
            // Pill tint is alpha 26 in a light theme and 44 in a dark one; the text uses the full
            // colour.
            p.setBrush(AppThemes::withAlpha(c.color, AppThemes::current().light ? 26 : 44));
            p.drawRoundedRect(rects[i], 6, 6);
            p.setPen(c.color);
            p.drawText(rects[i], Qt::AlignCenter, c.text);
        }
    }

private:
    static constexpr int kHeight = 22;
    static constexpr int kGap = 6;
    QFont chipFont() const
    {
        QFont f = font();
        f.setPixelSize(12);
        f.setWeight(QFont::Medium);
        return f;
    }
    int chipWidth(const ServiceStatusPage::Chip& c) const
    {
        // 16 px of horizontal padding around the text, 8 on each side.
        return QFontMetrics(chipFont()).horizontalAdvance(c.text) + 16;
    }
    // Greedy wrapping: a chip starts a new line only when it is not first on its line and would
    // overrun the width, so an over-wide chip still sits alone. Width 100, chips 60 and 50: the
    // first sits at x 0 and x becomes 66; 66+50 > 100, so the second goes to (0, 28) and the
    // height is 50.
    std::pair<QList<QRectF>, int> layoutFor(int width) const
    {
        QList<QRectF> rects;
        int x = 0, y = 0;
        for (const auto& c : chips_) {
            const int w = chipWidth(c);
            if (x > 0 && x + w > width) {
                x = 0;
                y += kHeight + kGap;
            }
            rects << QRectF(x, y, w, kHeight);
            x += w + kGap;
        }
        // Zero height with no chips, so an empty row takes no space.
        return {rects, chips_.isEmpty() ? 0 : y + kHeight};
    }
    QList<ServiceStatusPage::Chip> chips_;
};

// A rounded card surface.
class CardFrame : public QWidget {
public:
    explicit CardFrame(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& t = AppThemes::current();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // Inset by half a pixel so the 1 px outline falls on pixel centres and is drawn crisp.
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        // Falls back to surfaceContainerLow when the theme has no valid card colour.
        p.fillPath(path, t.cardColor.isValid() ? t.cardColor : t.surfaceContainerLow);
        p.setPen(QPen(t.outlineVariant, 1));
        p.drawPath(path);
    }
};
}  // namespace

// Each member calls the singleton when invoked, not when built, so every build sees the manager's
// current records.
ServiceStatusSource ServiceStatusSource::fromApiManager()
{
    ServiceStatusSource s;
    s.ids = [] { return ApiManager::instance().registeredIds(); };
    s.config = [](const QString& id) { return ApiManager::instance().getConfig(id); };
    s.health = [](const QString& id) { return ApiManager::instance().getHealthStatus(id); };
    s.stats = [](const QString& id) { return ApiManager::instance().getCallStats(id); };
    s.overall = [] { return ApiManager::instance().overallHealth(); };
    s.configured = [](const QString& id) { return ApiManager::instance().isConfigured(id); };
    return s;
}

QString ServiceStatusPage::categoryLabel(const QString& key)
{
    static const QHash<QString, QString> titles{
        {QStringLiteral("system"), QStringLiteral("系统服务")},
        {QStringLiteral("tools"), QStringLiteral("工具接口")},
        {QStringLiteral("tool"), QStringLiteral("工具接口")},
        {QStringLiteral("security"), QStringLiteral("安全服务")},
        {QStringLiteral("hot"), QStringLiteral("热榜数据")},
        {QStringLiteral("news"), QStringLiteral("新闻资讯")},
        {QStringLiteral("query"), QStringLiteral("查询服务")},
        {QStringLiteral("general"), QStringLiteral("通用接口")},
        {QStringLiteral("commerce"), QStringLiteral("商业数据")},
    };
    // Unknown keys are shown as they are; "tools" and "tool" share one title.
    return titles.value(key, key);
}

QString ServiceStatusPage::endpointWord(ApiHealthState state)
{
    switch (state) {
    case ApiHealthState::healthy: return QStringLiteral("正常");
    case ApiHealthState::degraded: return QStringLiteral("降级");
    case ApiHealthState::unhealthy: return QStringLiteral("异常");
    // unknown falls through to the shared "检测中" return.
    case ApiHealthState::unknown: break;
    }
    return QStringLiteral("检测中");
}

QString ServiceStatusPage::overallWord(ApiHealthState state)
{
    // Only degraded has its own overall wording; the other states reuse the endpoint words.
    return state == ApiHealthState::degraded ? QStringLiteral("部分降级") : endpointWord(state);
}

QColor ServiceStatusPage::stateColor(ApiHealthState state, const AppTheme& t)
{
    switch (state) {
    case ApiHealthState::healthy: return t.success();
    case ApiHealthState::degraded: return t.warning();
    // Unhealthy uses fixed reds instead of a theme role: darker on light themes, lighter on dark
    // ones.
    case ApiHealthState::unhealthy: return t.light ? QColor(0xD32F2F) : QColor(0xEF5350);
    case ApiHealthState::unknown: break;
    }
    return t.neutral();
}

// Chips in order: state word always, then average time if above 0, then calls and success rate if
// any calls exist, then last check time. 17 of 20 calls gives 0.85, "85%成功" in the success colour;
// 15 of 20 gives "75%成功" in warning.
QList<ServiceStatusPage::Chip> ServiceStatusPage::chipsFor(const ApiHealthStatus& h,
                                                           const std::optional<ApiCallStats>& stats,
                                                           const AppTheme& t)
{
    QList<Chip> chips;
    chips << Chip{endpointWord(h.state), stateColor(h.state, t)};
    if (h.averageResponseTime > 0)
        chips << Chip{QString::number(std::llround(h.averageResponseTime)) + QStringLiteral("ms"), t.outline};
    // The totalCalls > 0 test also keeps the ratio from dividing by zero.
    if (stats && stats->totalCalls > 0) {
        const double ratio = double(stats->successCalls) / stats->totalCalls;
        chips << Chip{QString::number(stats->totalCalls) + QStringLiteral("次调用"), t.outline};
        chips << Chip{QString::number(std::llround(ratio * 100)) + QStringLiteral("%成功"),
                      ratio >= 0.8 ? t.success() : t.warning()};
    }
    if (h.lastCheck)
        chips << Chip{QStringLiteral("最后检测 ") + h.lastCheck->toString(QStringLiteral("HH:mm:ss")), t.outline};
    return chips;
}

// Delegates to the source constructor with the API manager's records.
ServiceStatusPage::ServiceStatusPage(QWidget* parent) : ServiceStatusPage(ServiceStatusSource::fromApiManager(), parent)
{
}

ServiceStatusPage::ServiceStatusPage(ServiceStatusSource source, QWidget* parent)
    : QWidget(parent), source_(std::move(source))
{
    const AppTheme& t = AppThemes::current();
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(20, 16, 20, 0);
    root->setSpacing(12);

    auto* headerCard = new CardFrame(this);
    auto* header = new QHBoxLayout(headerCard);
    header->setContentsMargins(18, 14, 14, 14);
    header->setSpacing(12);
    auto* dot = new Dot(16, headerCard);
    dot_ = dot;
    header->addWidget(dot);
    header_ = new QLabel(headerCard);
    header_->setObjectName(QStringLiteral("overallState"));
    header_->setProperty("textStyle", "subtitle");
    header->addWidget(header_);
    header->addStretch(1);
    count_ = new QLabel(headerCard);
    count_->setObjectName(QStringLiteral("serviceCount"));
    count_->setProperty("textStyle", "secondary");
    header->addWidget(count_);
    refreshButton_ = new QPushButton(QStringLiteral("刷新"), headerCard);
    refreshButton_->setObjectName(QStringLiteral("refreshButton"));
    refreshButton_->setProperty("variant", "tonal");
    refreshButton_->setIcon(Icons::icon(QStringLiteral("refresh"), t.onSecondaryContainer, 18));
    refreshButton_->setCursor(Qt::PointingHandCursor);
    connect(refreshButton_, &QPushButton::clicked, this, &ServiceStatusPage::refresh);
    header->addWidget(refreshButton_);
    root->addWidget(headerCard);

    auto* scroll = makePageScroll(this);
    content_ = new QWidget(scroll);
    contentLayout_ = new QVBoxLayout(content_);
    contentLayout_->setContentsMargins(0, 0, 4, 16);
    contentLayout_->setSpacing(8);
    scroll->setWidget(content_);
    root->addWidget(scroll, 1);

    // Not started here; showEvent starts it and hideEvent stops it.
    periodic_ = new QTimer(this);
    periodic_->setInterval(kRedrawPeriodMs);
    connect(periodic_, &QTimer::timeout, this, &ServiceStatusPage::refresh);
    // Several health events in one burst (all endpoints checked together) draw once.
    coalesce_ = new QTimer(this);
    // A zero-interval single shot fires once control returns to the event loop, so all health
    // events sent before then cause a single build.
    coalesce_->setSingleShot(true);
    coalesce_->setInterval(0);
    connect(coalesce_, &QTimer::timeout, this, &ServiceStatusPage::refresh);
    // The returned unsubscriber is called in the destructor, so the handler capturing this is not
    // run after the page is gone.
    unsubscribe_ = EventBus::instance().on(QStringLiteral("api:health:changed"),
                                           [this](const QVariantMap&) { scheduleRefresh(); });
    // First build uses columns_ = 1; the first resize to 900 px or wider rebuilds with two.
    build();
}

ServiceStatusPage::~ServiceStatusPage()
{
    if (unsubscribe_) unsubscribe_();
}

void ServiceStatusPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Redraws on every show so a page left hidden is current at once, then restarts the 30 s
    // cycle.
    refresh();
    periodic_->start();
}

void ServiceStatusPage::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Only the periodic timer stops; health events still schedule builds while hidden.
    periodic_->stop();
}

void ServiceStatusPage::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Re-theming: the cards bake their colours in, so they are drawn again,
    // after the theme change has finished walking the widgets.
    if (event->type() == QEvent::PaletteChange && !restyling_ && content_) {
        restyling_ = true;
        // Queued, so the rebuild runs after the theme change has finished reaching every child
        // widget.
        QMetaObject::invokeMethod(
            this,
            [this] {
                refreshButton_->setIcon(
                    Icons::icon(QStringLiteral("refresh"), AppThemes::current().onSecondaryContainer, 18));
                build();
                restyling_ = false;
            },
            Qt::QueuedConnection);
    }
}

void ServiceStatusPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Width 900 or more gives two columns, 899 gives one; the rebuild happens only when the count
    // changes, not on every resize.
    const int columns = event->size().width() >= kTwoColumnWidth ? 2 : 1;
    if (columns != columns_) {
        columns_ = columns;
        build();
    }
}

void ServiceStatusPage::scheduleRefresh()
{
    // Starting only when inactive keeps the first pending shot rather than postponing it with each
    // event.
    if (!coalesce_->isActive()) coalesce_->start();
}

void ServiceStatusPage::refresh()
{
    // Cancels any coalesced refresh, since this build already includes its changes.
    coalesce_->stop();
    build();
}

void ServiceStatusPage::build()
{
    // Counts every build, including those from resize and palette changes.
    ++redraws_;
    const AppTheme& t = AppThemes::current();
    // Without an overall function the header shows "检测中" with the neutral colour.
    const ApiHealthState overall = source_.overall ? source_.overall() : ApiHealthState::unknown;
    // dot_ is always the Dot made in the constructor, so the cast holds.
    static_cast<Dot*>(dot_)->setColor(stateColor(overall, t));
    header_->setText(QStringLiteral("总体状态: ") + overallWord(overall));
    const QStringList ids = source_.ids ? source_.ids() : QStringList();
    count_->setText(QString::number(ids.size()) + QStringLiteral(" 个服务"));

    // Groups in the order of their first endpoint.
    QStringList order;
    QHash<QString, QStringList> members;
    for (const QString& id : ids) {
        const auto config = source_.config(id);
        // Ids without a config appear in no group, though the header count above still includes
        // them.
        if (!config) continue;
        const QString key = config->category.isEmpty() ? QStringLiteral("general") : config->category;
        if (!members.contains(key)) order << key;
        members[key] << id;
    }

    // Repaints are held off while the old groups are deleted and the new ones added, avoiding
    // half-built frames.
    content_->setUpdatesEnabled(false);
    // takeAt(0) until null removes every item, including the last build's stretch; deleting a
    // group widget deletes its cards with it.
    while (QLayoutItem* item = contentLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    groups_.clear();
    shown_.clear();
    for (const QString& key : order) {
        // One widget per group: title and a grid of cards (two columns when wide).
        auto* group = new QWidget(content_);
        auto* groupLayout = new QVBoxLayout(group);
        groupLayout->setContentsMargins(0, 0, 0, 0);
        groupLayout->setSpacing(8);
        auto* title = new QLabel(categoryLabel(key), group);
        title->setTextFormat(Qt::PlainText);
        title->setStyleSheet(QStringLiteral("color: %1; font-size: 14px; font-weight: 600; padding: 8px 4px 0px 4px;")
                                 .arg(css(t.primary)));
        groupLayout->addWidget(title);
        groups_ << title->text();
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(8);
        grid->setVerticalSpacing(8);
        int cell = 0;
        for (const QString& id : members.value(key)) {
            const auto config = source_.config(id);
            const auto health = source_.health(id);
            // An endpoint missing config or health is left out, but its group title still shows
            // even if every member is skipped.
            if (!config || !health) continue;
            const QString name = config->description.isEmpty() ? id : config->description;
            // An endpoint without a server address is neither checked nor counted: one grey word.
            const bool configured = !source_.configured || source_.configured(id);
            const QList<Chip> chips = configured ? chipsFor(*health, source_.stats(id), t)
                                                 : QList<Chip>{Chip{QStringLiteral("未配置"), t.neutral()}};
            shown_.insert(id, {name, chips});

            auto* card = new CardFrame(group);
            card->setObjectName(QStringLiteral("service:") + id);
            auto* row = new QHBoxLayout(card);
            row->setContentsMargins(16, 10, 16, 10);
            row->setSpacing(12);
            auto* dot = new Dot(12, card, 20);
            dot->setColor(configured ? stateColor(health->state, t) : t.neutral());
            row->addWidget(dot, 0, Qt::AlignTop);
            auto* column = new QVBoxLayout;
            column->setSpacing(4);
            auto* label = new QLabel(name, card);
            label->setObjectName(QStringLiteral("serviceTitle"));
            label->setTextFormat(Qt::PlainText);
            label->setMinimumHeight(20);
            label->setStyleSheet(QStringLiteral("color: %1; font-size: 14px; font-weight: 500;").arg(css(t.onSurface)));
            column->addWidget(label);
            column->addWidget(new ChipRow(chips, card));
            row->addLayout(column, 1);
            // Row-major: with two columns, cell 3 lands at row 1, column 1.
            grid->addWidget(card, cell / columns_, cell % columns_);
            ++cell;
        }
        // Equal stretch so the columns share the width evenly.
        for (int c = 0; c < columns_; ++c) grid->setColumnStretch(c, 1);
        groupLayout->addLayout(grid);
        contentLayout_->addWidget(group);
    }
    // The trailing stretch keeps the groups packed at the top of the scroll area.
    contentLayout_->addStretch(1);
    content_->setUpdatesEnabled(true);
}

QString ServiceStatusPage::headerText() const
{
    return header_->text();
}

QString ServiceStatusPage::countText() const
{
    return count_->text();
}

QStringList ServiceStatusPage::groupTitles() const
{
    return groups_;
}

QList<ServiceStatusPage::Chip> ServiceStatusPage::shownChips(const QString& id) const
{
    // An id that was not shown yields an empty title and no chips.
    return shown_.value(id).second;
}

QString ServiceStatusPage::shownTitle(const QString& id) const
{
    return shown_.value(id).first;
}
