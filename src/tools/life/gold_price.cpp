/*
 * A two-tab gold price screen. The constructor builds a list frame and a tab bar that switches a
 * stacked widget holding two CardLists, then queues the first load. load shows the loading page
 * and starts a fetch; show keeps the exchange and recycling data unless the load failed. rebuild
 * redraws both lists, each with a placeholder line when empty, or otherwise a source line followed
 * by cards. The error page appears only when an error comes with both data sets empty.
 */
#include "tools/life/gold_price.h"
#include "core/Dimensions.h"
#include "ui/kit/Labels.h"
#include "ui/kit/Tinted.h"
#include "tools/ToolBuilders.h"
#include "tools/life/daily_common.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/LoadRunner.h"
#include "ui/kit/StateView.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QLabel* sourceLine(const QString& text, QWidget* parent)
{
    QLabel* l = plainText(text, parent, "caption");
    l->setObjectName(QStringLiteral("sourceLine"));
    return l;
}

QLabel* emptyLine(const QString& text, QWidget* parent)
{
    QLabel* l = plainText(text, parent, "secondary");
    l->setObjectName(QStringLiteral("emptyText"));
    l->setAlignment(Qt::AlignCenter);
    // The top margin sets the placeholder apart from the top of the list.
    l->setContentsMargins(Dimensions::above(Dimensions::kSectionGap));
    return l;
}

QWidget* sgeCard(const gold_price::SgeQuote& q, QWidget* parent)
{
    auto* card = new CardBox(parent);
    card->setObjectName(QStringLiteral("sgeCard"));
    auto* col = new QVBoxLayout(card);
    col->setContentsMargins(Dimensions::kCardPadding);
    col->setSpacing(10);
    QLabel* name = plainText(q.name, card, "subtitle");
    name->setObjectName(QStringLiteral("quoteName"));
    col->addWidget(name);
    // Four equal-width tiles, in the order latest, high, low, open.
    col->addLayout(dailyui::makeTileRow({{QStringLiteral("最新"), q.latest},
                                         {QStringLiteral("最高"), q.high},
                                         {QStringLiteral("最低"), q.low},
                                         {QStringLiteral("开盘"), q.open}},
                                        card));
    return card;
}

QWidget* recycleCard(const gold_price::RecycleQuote& q, QWidget* parent)
{
    // The card opens q.url when clicked, provided LinkCard accepts the address.
    auto* card = new dailyui::LinkCard(q.url, parent);
    card->setObjectName(QStringLiteral("recycleCard"));
    auto* col = new QVBoxLayout(card);
    col->setContentsMargins(Dimensions::kCardPadding);
    col->setSpacing(8);
    QLabel* title = plainText(q.title, card, "subtitle", 2);
    title->setObjectName(QStringLiteral("recycleTitle"));
    col->addWidget(title);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    QLabel* name = plainText(q.name, card, "secondary");
    name->setObjectName(QStringLiteral("recycleName"));
    row->addWidget(name, 1);
    // Price and unit are joined by one space, so price "X" and unit "Y" read "X Y".
    auto* price = new ToneLabel(q.price + QLatin1Char(' ') + q.unit, Tone::amber, card);
    price->setObjectName(QStringLiteral("recyclePrice"));
    QFont f = price->font();
    f.setBold(true);
    f.setPixelSize(18);
    price->setFont(f);
    row->addWidget(price, 0, Qt::AlignRight | Qt::AlignVCenter);
    col->addLayout(row);
    // Tags come from whichever of extra, change and date are non-empty, in that order; with none,
    // no tag row is created at all.
    QStringList tags;
    if (!q.extra.isEmpty()) tags << q.extra;
    if (!q.change.isEmpty()) tags << QStringLiteral("涨跌：") + q.change;
    if (!q.date.isEmpty()) tags << q.date;
    if (!tags.isEmpty()) {
        auto* tagHost = new QWidget(card);
        auto* flow = new FlowLayout(tagHost, 6);
        flow->setContentsMargins(QMargins());
        for (const QString& t : tags) {
            auto* pill = new Pill(t, tagHost, Tone::primary);
            pill->setObjectName(QStringLiteral("recycleTag"));
            flow->addWidget(pill);
        }
        col->addWidget(tagHost);
    }
    return card;
}
}  // namespace

GoldPriceTool::GoldPriceTool(QWidget* parent) : QWidget(parent), loads_(new LoadRunner(this))
{
    const dailyui::ListFrame frame = dailyui::makeListFrame(this, QStringLiteral("goldState"), QStringLiteral("monetization_on"),
                                                            Tone::amber, QStringLiteral("goldTitle"), QStringLiteral("黄金价格查询"));
    state_ = frame.state;
    QWidget* body = state_->content();
    tabs_ = new QTabBar(body);
    tabs_->setObjectName(QStringLiteral("goldTabs"));
    tabs_->setDrawBase(false);
    // Tabs keep their natural width instead of sharing the bar.
    tabs_->setExpanding(false);
    tabs_->addTab(QStringLiteral("上金所基准价"));
    tabs_->addTab(QStringLiteral("黄金回收报价"));
    frame.column->addWidget(tabs_, 0, Qt::AlignLeft);
    pages_ = new QStackedWidget(body);
    sgeList_ = new dailyui::CardList(pages_);
    sgeList_->setObjectName(QStringLiteral("sgeList"));
    recycleList_ = new dailyui::CardList(pages_);
    recycleList_->setObjectName(QStringLiteral("recycleList"));
    // Page order matches tab order (exchange 0, recycling 1), so currentChanged can pass its index
    // straight to setCurrentIndex.
    pages_->addWidget(sgeList_);
    pages_->addWidget(recycleList_);
    frame.column->addWidget(pages_, 1);

    connect(tabs_, &QTabBar::currentChanged, pages_, &QStackedWidget::setCurrentIndex);
    connect(frame.refresh, &QToolButton::clicked, this, &GoldPriceTool::load);
    connect(state_, &StateView::retryRequested, this, &GoldPriceTool::load);
    // A queued call defers the first load until the event loop runs, after construction has
    // finished.
    QMetaObject::invokeMethod(this, &GoldPriceTool::load, Qt::QueuedConnection);
}

void GoldPriceTool::load()
{
    // Every load, including a refresh, switches to the loading page.
    state_->showLoading();
    loads_->start([](QObject* context, const dailyfetch::Offload& offload,
                     auto done) { dailyfetch::goldPrices(context, offload, done); },
                  [this](dailyfetch::GoldResult result) { show(result); });
}

void GoldPriceTool::show(const dailyfetch::GoldResult& result)
{
    // A failed load keeps the lists of the last good one.
    if (!result.failed) {
        // A successful load replaces both sets, even when one of them comes back empty.
        sge_ = result.sge;
        recycle_ = result.recycle;
    }
    // rebuild runs on failure too, redrawing the kept data.
    rebuild();
    // For example, a failed refresh after a good load keeps the content page, because the kept
    // lists are not both empty.
    if (!result.error.isEmpty() && sge_.quotes.isEmpty() && recycle_.isEmpty()) state_->showError(result.error, true);
    else state_->showContent();
}

void GoldPriceTool::rebuild()
{
    sgeList_->clear();
    if (sge_.quotes.isEmpty()) {
        sgeList_->add(emptyLine(QStringLiteral("暂无交易所行情数据"), sgeList_->host()));
    } else {
        QString source = QStringLiteral("来源：上海黄金交易所延时行情");
        // The date is added only when the data carries one.
        if (!sge_.date.isEmpty()) source += QStringLiteral("  日期：") + sge_.date;
        sgeList_->add(sourceLine(source, sgeList_->host()));
        for (const gold_price::SgeQuote& q : sge_.quotes) sgeList_->add(sgeCard(q, sgeList_->host()));
    }
    recycleList_->clear();
    if (recycle_.isEmpty()) {
        recycleList_->add(emptyLine(QStringLiteral("暂无回收报价数据"), recycleList_->host()));
    } else {
        recycleList_->add(sourceLine(QStringLiteral("来源：金投网黄金回收栏目，价格仅作参考"), recycleList_->host()));
        for (const gold_price::RecycleQuote& q : recycle_) recycleList_->add(recycleCard(q, recycleList_->host()));
    }
}

TOVIK_TOOL(gold_price, GoldPriceTool)
