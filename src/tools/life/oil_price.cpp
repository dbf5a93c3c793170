/*
 * Builds the fuel-price screen as one card list: an optional announcement card at the top, a
 * source line with the update time, then one card per region. The constructor queues the first
 * load, and both the refresh button and the state view's retry call load again. load puts the
 * state view into loading and hands the fetch to the LoadRunner, which delivers the result to
 * show. show keeps the last good retail data and announcement in members, and rebuild redraws the
 * whole list from those members alone.
 */
#include "tools/life/oil_price.h"
#include "core/Dimensions.h"
#include "ui/kit/Labels.h"
#include "tools/ToolBuilders.h"
#include "tools/life/daily_common.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/LoadRunner.h"
#include "ui/kit/StateView.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The card opens the announcement's url. Its caption joins a fixed source name with the
// announcement date, and the summary label takes the extra argument 3.
QWidget* announcementCard(const oil_price::Announcement& a, QWidget* parent)
{
    auto* card = new dailyui::LinkCard(a.url, parent);
    card->setObjectName(QStringLiteral("noticeCard"));
    auto* col = new QVBoxLayout(card);
    col->setContentsMargins(Dimensions::kCardPadding);
    col->setSpacing(6);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(new GlyphLabel(QStringLiteral("policy"), 22, Tone::primary, card), 0, Qt::AlignTop);
    QLabel* title = plainText(a.title, card, "subtitle");
    title->setObjectName(QStringLiteral("noticeTitle"));
    head->addWidget(title, 1);
    col->addLayout(head);
    QLabel* source = plainText(QStringLiteral("权威来源：国家发展改革委  ") + a.date, card, "caption");
    source->setObjectName(QStringLiteral("noticeSource"));
    col->addWidget(source);
    QLabel* summary = plainText(a.summary, card, "body", 3);
    summary->setObjectName(QStringLiteral("noticeSummary"));
    col->addWidget(summary);
    return card;
}

QWidget* regionCard(const oil_price::Row& r, QWidget* parent)
{
    // The region beside its four prices keeps a list of some thirty regions short.
    auto* card = new CardBox(parent);
    card->setObjectName(QStringLiteral("regionCard"));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(Dimensions::kLinePadding);
    row->setSpacing(12);
    QLabel* name = plainText(r.region, card, "subtitle");
    name->setObjectName(QStringLiteral("regionName"));
    // Every region name gets the same width: the advance of one fixed four-character name plus 8
    // pixels. That way the price tiles of all cards start at the same x position.
    name->setFixedWidth(name->fontMetrics().horizontalAdvance(QStringLiteral("黑龙江省")) + 8);
    row->addWidget(name);
    row->addLayout(dailyui::makeTileRow(
                       {{QStringLiteral("92#"), r.p92}, {QStringLiteral("95#"), r.p95}, {QStringLiteral("98#"), r.p98}, {QStringLiteral("0#"), r.p0}},
                       card),
                   1);
    return card;
}
}  // namespace

OilPriceTool::OilPriceTool(QWidget* parent) : QWidget(parent), loads_(new LoadRunner(this))
{
    const dailyui::ListFrame frame =
        dailyui::makeListFrame(this, QStringLiteral("oilState"), {}, Tone::primary, QStringLiteral("oilTitle"), QStringLiteral("全国油价查询"));
    state_ = frame.state;
    list_ = new dailyui::CardList(state_->content());
    list_->setObjectName(QStringLiteral("oilList"));
    frame.column->addWidget(list_, 1);
    connect(frame.refresh, &QToolButton::clicked, this, &OilPriceTool::load);
    connect(state_, &StateView::retryRequested, this, &OilPriceTool::load);
    // The call is queued, so the first load starts from the event loop after the constructor has
    // returned, not while the widget is still being built.
    QMetaObject::invokeMethod(this, &OilPriceTool::load, Qt::QueuedConnection);
}

void OilPriceTool::load()
{
    // The loading state shows over whatever the list held before, and the list stays as it was
    // until show runs.
    state_->showLoading();
    loads_->start([](QObject* context, const dailyfetch::Offload& offload,
                     auto done) { dailyfetch::oilPrices(context, offload, done); },
                  [this](dailyfetch::OilResult result) { show(result); });
}

void OilPriceTool::show(const dailyfetch::OilResult& result)
{
    // A failed retail page keeps the rows (and announcement) of the last good load.
    if (!result.failed) {
        retail_ = result.retail;
        announcement_ = result.announcement;
    }
    // The list is rebuilt on every result, failed or not, and always from the kept members.
    rebuild();
    // The error page shows only when there is nothing to list. If this load or an earlier one
    // produced rows, the list stays on screen even when an error came back.
    if (!result.error.isEmpty() && retail_.rows.isEmpty()) state_->showError(result.error, true);
    else state_->showContent();
}

void OilPriceTool::rebuild()
{
    // The list is emptied and refilled each time, so rebuild can run any number of times without
    // piling up cards.
    list_->clear();
    QWidget* host = list_->host();
    if (announcement_) list_->add(announcementCard(*announcement_, host));
    QString source = QStringLiteral("零售价来源：蛙蛙工具公开页面");
    // The update time is appended only when the retail data carries one.
    if (!retail_.updated.isEmpty()) source += QStringLiteral("  更新：") + retail_.updated;
    QLabel* line = plainText(source, host, "caption");
    line->setObjectName(QStringLiteral("sourceLine"));
    list_->add(line);
    for (const oil_price::Row& r : retail_.rows) list_->add(regionCard(r, host));
}

TOVIK_TOOL(oil_price, OilPriceTool)
