#include "tools/network/dns_query.h"
#include "logic/network/dns_query.h"
#include "service/ApiManager.h"
#include "service/NetReplyOf.h"
#include "service/ServiceHosts.h"
#include "ui/kit/FormColumn.h"
#include "tools/ToolBuilders.h"
#include "tools/network/lookup_common.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/LoadRunner.h"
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
    FormColumn* form = FormColumn::fill(this, 720);
    QVBoxLayout* column = form->column();
    QWidget* content = form->content();
    loads_ = new LoadRunner(this);

    input_ = makeLookupField(QStringLiteral("dns"), QStringLiteral("输入域名，如 example.com"), content);
    input_->setObjectName(QStringLiteral("domainInput"));
    queryButton_ = makeButton(ButtonKind::Filled, QStringLiteral("查询"), QStringLiteral("search"), content);
    queryButton_->setObjectName(QStringLiteral("queryButton"));
    addLookupRow(column, input_, queryButton_, this, [this] { query(); });

    // Choosing a type only selects it: the next query uses it.
    types_ = new SegmentedChoice(dnsquery::recordTypes(), content);
    types_->setObjectName(QStringLiteral("recordType"));
    column->addWidget(types_, 0, Qt::AlignLeft);

    spinner_ = new BusySpinner(32, content);
    spinner_->setObjectName(QStringLiteral("spinner"));
    spinner_->hide();
    column->addWidget(spinner_, 0, Qt::AlignHCenter);
    error_ = new MessageCard(QStringLiteral("errorCard"), content);
    column->addWidget(error_);

    records_ = new QWidget(content);
    records_->setObjectName(QStringLiteral("records"));
    recordsLayout_ = new QVBoxLayout(records_);
    recordsLayout_->setContentsMargins(0, 0, 0, 0);
    recordsLayout_->setSpacing(8);
    column->addWidget(records_);
    column->addStretch(1);
}

void DnsQueryTool::setLoading(bool on)
{
    queryButton_->setDisabled(on);
    spinner_->setVisible(on);
    spinner_->setRunning(on);
}

void DnsQueryTool::clearRecords()
{
    while (QLayoutItem* item = recordsLayout_->takeAt(0)) {
        if (item->widget()) item->widget()->deleteLater();
        delete item;
    }
}

void DnsQueryTool::query()
{
    const QString domain = input_->text().trimmed();
    const QString inputError = dnsquery::inputError(domain);
    if (!inputError.isEmpty()) {
        error_->showMessage(inputError);
        return;
    }
    const QString type = types_->currentText();
    setLoading(true);
    error_->showMessage(QString());
    clearRecords();
    ApiManager::instance().call(
        QStringLiteral("ip-query"), ServiceHosts::url(QStringLiteral("dns_resolver"), dnsquery::resolvePath()),
        dnsquery::queryParams(domain, type), loads_->begin(), [this, type](const std::optional<HttpResponse>& r) {
            setLoading(false);
            const dnsquery::Outcome out = dnsquery::interpret(type, netReplyOf(r));
            error_->showMessage(out.error);
            for (const dnsquery::Record& record : out.records) {
                auto* card = new CardBox(records_);
                card->setObjectName(QStringLiteral("recordCard"));
                auto* h = new QHBoxLayout(card);
                h->setContentsMargins(16, 10, 8, 10);
                auto* texts = new QVBoxLayout;
                texts->setSpacing(2);
                QLabel* data = makeValueLabel(record.data, card);
                data->setObjectName(QStringLiteral("recordData"));
                data->setFont(monospaceFont());
                QString second = record.name;
                if (record.ttl) second += QStringLiteral(" · TTL: ") + *record.ttl;
                QLabel* meta = makeValueLabel(second, card);
                meta->setObjectName(QStringLiteral("recordMeta"));
                meta->setProperty("textStyle", QStringLiteral("caption"));
                texts->addWidget(data);
                texts->addWidget(meta);
                h->addLayout(texts, 1);
                QToolButton* copy = makeIconButton(QStringLiteral("content_copy"), QStringLiteral("复制"), card);
                const QString text = record.data;
                connect(copy, &QToolButton::clicked, card, [card, text] { copyWithNotice(card, text); });
                h->addWidget(copy, 0, Qt::AlignVCenter);
                recordsLayout_->addWidget(card);
            }
        });
}

TOVIK_TOOL(dns_query, DnsQueryTool)
