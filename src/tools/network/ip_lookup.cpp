/*
 * Builds the IP lookup screen and its embedded detail panel from one view whose layout and wording
 * follow the panel value it was given. A query disables the buttons, marks the status busy and
 * hides the result card. It then asks networkfetch::ipInfo for the text, passing a token from the
 * LoadRunner. The reply, present or not, goes through ip_lookup::interpret for the panel, and
 * showOutcome turns the outcome into either an error in the status view or a fresh set of rows in
 * the card. Only the Lookup panel adds a title, an own-address button, row glyphs and copy
 * tooltips, and it queries once on opening.
 */
#include "tools/network/ip_lookup.h"
#include "service/NetworkFetch.h"
#include "tools/ToolBuilders.h"
#include "tools/network/lookup_common.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/LoadRunner.h"
#include "core/Dimensions.h"
#include "ui/kit/ScreenFrame.h"
#include "ui/kit/Labels.h"
#include "ui/kit/StateView.h"
#include "ui/kit/Surfaces.h"
#include "ui/kit/ValueRow.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// Exact string match on the row label, so any other label, including one with extra spaces, gets
// the "info" glyph.
QString iconForKey(const QString& label)
{
    if (label == QStringLiteral("IP")) return QStringLiteral("computer");
    if (label == QStringLiteral("城市")) return QStringLiteral("location_city");
    if (label == QStringLiteral("地区")) return QStringLiteral("map");
    if (label == QStringLiteral("国家")) return QStringLiteral("flag");
    if (label == QStringLiteral("位置")) return QStringLiteral("place");
    if (label == QStringLiteral("组织/ISP")) return QStringLiteral("business");
    if (label == QStringLiteral("时区")) return QStringLiteral("access_time");
    return QStringLiteral("info");
}

IpQueryView::IpQueryView(ip_lookup::Panel panel, QWidget* parent) : QWidget(parent), panel_(panel)
{
    // Only the Lookup panel counts as the full screen; every other panel value gets the compact
    // layout.
    const bool full = panel == ip_lookup::Panel::Lookup;
    ScreenFrame* form = ScreenFrame::fill(this, 600);
    column_ = form->column();
    QWidget* content = form->content();
    loads_ = new LoadRunner(this);

    if (full) column_->addWidget(makeSectionTitle(QStringLiteral("IP 查询"), content));
    // The full screen takes an address only, while the panel also accepts a domain; both leave the
    // field empty to mean the caller's own address.
    input_ = full ? makeLookupField(QStringLiteral("public"), QStringLiteral("输入 IP 地址（留空查询当前 IP）"), content)
                  : makeLookupField(QStringLiteral("info"), QStringLiteral("输入 IP 或域名（留空查当前）"), content);
    input_->setObjectName(QStringLiteral("ipInput"));
    if (!full) input_->setProperty("variant", QStringLiteral("search"));  // the rounded field of the panel
    queryButton_ = makeButton(ButtonKind::Filled, QStringLiteral("查询"), QStringLiteral("search"), content);
    queryButton_->setObjectName(QStringLiteral("queryButton"));
    // Enter queries even while a query runs: the newest one's rows are shown.
    addLookupRow(column_, input_, queryButton_, this, [this] { query(input_->text().trimmed()); });

    if (full) {
        ownButton_ = makeButton(ButtonKind::Text, QStringLiteral("查询当前 IP"), QStringLiteral("my_location"), content);
        ownButton_->setObjectName(QStringLiteral("ownIpButton"));
        column_->addWidget(ownButton_, 0, Qt::AlignLeft);
        connect(ownButton_, &QPushButton::clicked, this, [this] { query(QString()); });
    }

    // Retry from the status view reruns the query with whatever the field holds at that moment,
    // not the text of the failed query.
    status_ = addQueryStatus(content, column_, this, [this] { query(input_->text().trimmed()); });

    resultCard_ = new CardBox(content);
    resultCard_->setObjectName(QStringLiteral("resultCard"));
    rows_ = new QVBoxLayout(resultCard_);
    rows_->setContentsMargins(Dimensions::kRowPadding);
    rows_->setSpacing(0);
    resultCard_->hide();
    column_->addWidget(resultCard_);
    // The stretch keeps the card and field at the top when the card is hidden or short.
    column_->addStretch(1);

    // Deferred with a zero timer, so the own-address query starts after the constructor has
    // returned and the event loop runs.
    if (full) QTimer::singleShot(0, this, [this] { query(QString()); });
}

void IpQueryView::setLoading(bool on)
{
    // loading_ stays true until showOutcome handles a reply; isLoading reports it.
    loading_ = on;
    queryButton_->setDisabled(on);
    if (ownButton_) ownButton_->setDisabled(on);
    status_->setBusy(on);
}

void IpQueryView::query(const QString& text)
{
    setLoading(true);
    // The old rows stay hidden while busy, so a failed query never shows them beside its error.
    resultCard_->hide();
    // A missing reply still reaches interpret, which turns it into an outcome for this panel, so
    // every request ends in showOutcome.
    networkfetch::ipInfo(text, loads_->begin(), [this](const std::optional<NetReply>& reply) {
        showOutcome(ip_lookup::interpret(panel_, reply));
    });
}

void IpQueryView::showOutcome(const ip_lookup::Outcome& outcome)
{
    setLoading(false);
    // takeAt(0) until it returns null empties the layout; the widgets go through deleteLater and
    // each layout item is deleted at once.
    while (QLayoutItem* item = rows_->takeAt(0)) {
        if (item->widget()) item->widget()->deleteLater();
        delete item;
    }
    // On error the rows are already cleared and the card stays hidden from query, so only the
    // status view shows the message.
    if (!outcome.error.isEmpty()) {
        status_->finish(outcome.error);
        return;
    }
    const bool full = panel_ == ip_lookup::Panel::Lookup;
    for (const ip_lookup::Row& r : outcome.rows) {
        auto* line = new QWidget(resultCard_);
        line->setObjectName(QStringLiteral("row_") + r.key);
        auto* h = new QHBoxLayout(line);
        h->setContentsMargins(QMargins());
        h->setSpacing(8);
        if (full) h->addWidget(new GlyphLabel(iconForKey(r.label), 20, Tone::primary, line));
        // A value of "-" is shown as an empty value.
        auto* value = new ValueRow(r.label, r.value == QLatin1String("-") ? QString() : r.value, line);
        value->setObjectName(QStringLiteral("value_") + r.key);
        value->setLabelWidth(72);
        if (full) value->copyButton()->setToolTip(QStringLiteral("复制"));
        h->addWidget(value, 1);
        rows_->addWidget(line);
    }
    resultCard_->show();
}

// The full screen is the Lookup panel of the shared view; its constructor adds nothing else.
IpLookupTool::IpLookupTool(QWidget* parent) : IpQueryView(ip_lookup::Panel::Lookup, parent) {}

TOVIK_TOOL(ip_lookup, IpLookupTool)
