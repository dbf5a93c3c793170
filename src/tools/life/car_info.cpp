/*
 * A car-model lookup screen: a keyword field and query button sit above a status area and a column
 * of result cards, all inside a width-limited form in a state view. The button and Enter both call
 * query(), which trims the keyword and clears old cards. An empty keyword ends in an error
 * message; otherwise a fetch starts through the LoadRunner, whose callback either turns the reply
 * into cards with showRows or shows its error. setLoading keeps the button and the status area
 * busy together. The configured flag, read once at construction, gates every query.
 */
#include "tools/life/car_info.h"
#include "core/Dimensions.h"
#include "service/ApiManager.h"
#include "service/DailyFetch.h"
#include "ui/kit/ScreenFrame.h"
#include "tools/ToolBuilders.h"
#include "tools/life/daily_common.h"
#include "tools/life/daily_lookups.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/LoadRunner.h"
#include "ui/kit/Labels.h"
#include "ui/kit/StateView.h"
#include "ui/kit/Surfaces.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// Endpoint name used to ask ApiManager whether a server address exists; it is checked only in the
// constructor.
const QString kEndpoint = QStringLiteral("car-info");

// One model: car glyph, name and the reply's other details, the price on the right.
QWidget* makeCarCard(const car_info::Row& row, QWidget* parent)
{
    auto* card = new CardBox(parent);
    card->setObjectName(QStringLiteral("carCard"));
    auto* line = new QHBoxLayout(card);
    line->setContentsMargins(Dimensions::kCardPadding);
    line->setSpacing(12);
    line->addWidget(new GlyphLabel(QStringLiteral("directions_car"), 28, Tone::primary, card), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new QLabel(row.name, card);
    name->setObjectName(QStringLiteral("carName"));
    name->setProperty("textStyle", QStringLiteral("subtitle"));
    texts->addWidget(name);
    if (!row.detail.isEmpty()) {
        auto* detail = new QLabel(row.detail, card);
        detail->setObjectName(QStringLiteral("carDetail"));
        detail->setProperty("textStyle", QStringLiteral("caption"));
        texts->addWidget(detail);
    }
    // Every QLabel in the card so far (the name and, when present, the detail) gets plain text and
    // wrapping, so reply text is never read as rich text. The price label is created later and is
    // not touched by this loop.
    for (QLabel* l : card->findChildren<QLabel*>()) {
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
    }
    line->addLayout(texts, 1);
    auto* price = new ToneLabel(QString(), Tone::primary, card);
    price->setObjectName(QStringLiteral("carPrice"));
    price->setProperty("textStyle", QStringLiteral("subtitle"));
    price->setText(row.price);
    line->addWidget(price, 0, Qt::AlignVCenter);
    return card;
}
}  // namespace

// configured_ is read only here, so a screen built without a server address stays inert for its
// whole life.
CarInfoTool::CarInfoTool(QWidget* parent)
    : QWidget(parent), configured_(ApiManager::instance().isConfigured(kEndpoint)), loads_(new LoadRunner(this))
{
    // 640 is the largest width of the centred form column.
    const dailyui::StateForm frame = dailyui::makeStateForm(this, QStringLiteral("carState"), 640);
    StateView* state = frame.state;
    ScreenFrame* form = frame.form;
    QVBoxLayout* column = form->column();
    QWidget* content = form->content();

    const dailylookup::QueryRow row =
        dailylookup::addQueryRow(QStringLiteral("directions_car"), QStringLiteral("输入品牌或型号，如 宝马"), content, column);
    keyword_ = row.field;
    button_ = row.button;
    // The callback given here runs query() again with the current field text.
    status_ = addQueryStatus(content, column, this, [this] { query(); });
    resultList_ = new QVBoxLayout;
    resultList_->setSpacing(8);
    column->addLayout(resultList_);
    // The trailing stretch keeps the result cards packed under the field instead of spread over
    // the height.
    column->addStretch(1);

    connect(button_, &QPushButton::clicked, this, &CarInfoTool::query);
    connect(keyword_, &QLineEdit::returnPressed, this, &CarInfoTool::query);
    // Without a server address nothing can be asked: say so instead of failing later.
    if (!configured_) state->showUnconfigured(dailyui::unconfiguredText(QStringLiteral("车辆信息查询")));
}

void CarInfoTool::setLoading(bool on)
{
    dailylookup::setButtonBusy(button_, on);
    status_->setBusy(on);
}

void CarInfoTool::query()
{
    // Nothing runs when unconfigured; the constructor has already replaced the screen with the
    // unconfigured message.
    if (!configured_) return;
    const QString keyword = keyword_->text().trimmed();
    // Old cards go before either branch, so stale results never sit under an error or mix with a
    // new reply.
    clearRows();
    if (keyword.isEmpty()) {
        loads_->cancel();  // a query still running would bring back rows under the message
        setLoading(false);
        return status_->showError(QString::fromUtf8(car_info::kEmptyKeyword), false);
    }
    status_->showContent();
    setLoading(true);
    // A newer query (Enter works while one runs) ends this one.
    loads_->start([keyword](QObject* scope, const LoadRunner::Offload& offload,
                            auto done) { dailyfetch::car(keyword, scope, offload, done); },
                  [this](car_info::Outcome out) {
                      // Busy state ends first, so the button is enabled again whether the reply
                      // brings rows or an error.
                      setLoading(false);
                      // An empty error means success; an empty row list then just leaves the
                      // result column empty.
                      if (out.error.isEmpty()) showRows(out.rows);
                      else status_->showError(out.error);
                  });
}

void CarInfoTool::clearRows()
{
    // takeAt(0) returns null once the layout is empty, which ends the loop; both the card widget
    // and its layout item are deleted.
    while (QLayoutItem* item = resultList_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

void CarInfoTool::showRows(const QList<car_info::Row>& rows)
{
    // Clearing here too means the column holds only this reply's cards, whatever was added since
    // query() cleared it.
    clearRows();
    // The field was created with the form content as parent, so cards share the parent that holds
    // the result layout.
    QWidget* host = keyword_->parentWidget();
    for (const car_info::Row& row : rows) resultList_->addWidget(makeCarCard(row, host));
}

TOVIK_TOOL(car_info, CarInfoTool)
