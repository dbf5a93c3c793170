/*
 * Builds the DNS lookup screen: a domain field with a query button, a record-type choice, a status
 * view and a column of record cards. query() checks the domain, reads the selected type at that
 * moment and clears the old cards. It then calls the "ip-query" API through ApiManager, passing a
 * token from loads_->begin(). The callback interprets the reply for that type and hands its error
 * to the status view. It then adds one card per record, each with a copy button for the record's
 * data.
 */
#include "tools/network/dns_query.h"
#include "core/Dimensions.h"
#include "ui/kit/Labels.h"
#include "logic/network/dns_query.h"
#include "service/ApiManager.h"
#include "service/NetReplyOf.h"
#include "service/ServiceHosts.h"
#include "ui/kit/ScreenFrame.h"
#include "tools/ToolBuilders.h"
#include "tools/network/lookup_common.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/LoadRunner.h"
#include "ui/kit/StateView.h"
#include "ui/kit/ResultArea.h"
#include "ui/kit/SegmentedChoice.h"
#include "ui/kit/Snackbar.h"
#include "ui/kit/Surfaces.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

DnsQueryTool::DnsQueryTool(QWidget* parent) : QWidget(parent)
{
    ScreenFrame* form = ScreenFrame::fill(this, 720);
    QVBoxLayout* column = form->column();
    QWidget* content = form->content();
    loads_ = new LoadRunner(this);

    input_ = makeLookupField(QStringLiteral("dns"), QStringLiteral("输入域名，如 example.com"), content);
    input_->setObjectName(QStringLiteral("domainInput"));
    queryButton_ = makeButton(ButtonKind::Filled, QStringLiteral("查询"), QStringLiteral("search"), content);
    queryButton_->setObjectName(QStringLiteral("queryButton"));
    addLookupRow(column, input_, queryButton_, this, [this] { query(); });

    // Choosing a type only selects it: the next query uses it.
    types_ = new SegmentedChoice(dns_query::recordTypes(), content);
    types_->setObjectName(QStringLiteral("recordType"));
    column->addWidget(types_, 0, Qt::AlignLeft);

    status_ = addQueryStatus(content, column, this, [this] { query(); });

    records_ = new QWidget(content);
    records_->setObjectName(QStringLiteral("records"));
    recordsLayout_ = new QVBoxLayout(records_);
    recordsLayout_->setContentsMargins(QMargins());
    recordsLayout_->setSpacing(8);
    column->addWidget(records_);
    column->addStretch(1);
}

void DnsQueryTool::setLoading(bool on)
{
    queryButton_->setDisabled(on);
    status_->setBusy(on);
}

void DnsQueryTool::clearRecords()
{
    while (QLayoutItem* item = recordsLayout_->takeAt(0)) {
        // Widgets are released with deleteLater, so they disappear on a later event-loop turn
        // rather than inside this call.
        if (item->widget()) item->widget()->deleteLater();
        delete item;
    }
}

void DnsQueryTool::query()
{
    const QString domain = input_->text().trimmed();
    // A non-empty text means the domain is rejected; the old cards and the busy state are then
    // left untouched.
    const QString inputError = dns_query::inputError(domain);
    if (!inputError.isEmpty()) {
        status_->showError(inputError, false);
        return;
    }
    // The type is captured into the callback, so the reply is interpreted for the type that was
    // asked for, even if the choice changes before the reply arrives.
    const QString type = types_->currentText();
    setLoading(true);
    clearRecords();
    ApiManager::instance().call(
        QStringLiteral("ip-query"), ServiceHosts::url(QStringLiteral("dns_resolver"), dns_query::resolvePath()),
        dns_query::queryParams(domain, type), loads_->begin(), [this, type](const std::optional<HttpResponse>& r) {
            // Busy state is cleared first, so the button returns whether the reply carries records
            // or an error.
            setLoading(false);
            const dns_query::Outcome out = dns_query::interpret(type, netReplyOf(r));
            status_->finish(out.error);
            for (const dns_query::Record& record : out.records) {
                auto* card = new CardBox(records_);
                card->setObjectName(QStringLiteral("recordCard"));
                auto* h = new QHBoxLayout(card);
                h->setContentsMargins(Dimensions::kRowPadding);
                auto* texts = new QVBoxLayout;
                texts->setSpacing(2);
                QLabel* data = valueText(record.data, card);
                data->setObjectName(QStringLiteral("recordData"));
                data->setFont(monospaceFont());
                QString second = record.name;
                // The TTL is appended only when the record has one. For example, name
                // "example.com" with TTL "300" gives "example.com · TTL: 300".
                if (record.ttl) second += QStringLiteral(" · TTL: ") + *record.ttl;
                QLabel* meta = valueText(second, card);
                meta->setObjectName(QStringLiteral("recordMeta"));
                meta->setProperty("textStyle", QStringLiteral("caption"));
                texts->addWidget(data);
                texts->addWidget(meta);
                h->addLayout(texts, 1);
                QToolButton* copy = makeIconButton(QStringLiteral("content_copy"), QStringLiteral("复制"), card);
                // The data is copied into the lambda because record refers into out, which ends
                // with this callback. Using card as the connection's context drops the connection
                // when the card is deleted.
                const QString text = record.data;
                connect(copy, &QToolButton::clicked, card, [card, text] { copyWithNotice(card, text); });
                h->addWidget(copy, 0, Qt::AlignVCenter);
                recordsLayout_->addWidget(card);
            }
        });
}

TOVIK_TOOL(dns_query, DnsQueryTool)
