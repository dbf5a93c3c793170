/*
 * Builds the domain price comparison screen: a suffix field prefilled with .com, quick-pick chips,
 * a sources line, a status view and a list of registrar cards. query() normalises the suffix,
 * clears the list and the sources line, and asks networkfetch::domainPrices for merged results.
 * showMerged reports the error, shows the sources and adds up to kMaxCards RegistrarCards, marking
 * the first one as cheapest. Each card lists register, renew and transfer prices. It opens its
 * link on a click only for http or https, and it recolours its highlighted price when its palette
 * changes.
 */
#include "tools/network/domain_price.h"
#include "core/Dimensions.h"
#include "ui/kit/Labels.h"
#include "core/AppTheme.h"
#include "logic/network/domain_price.h"
#include "platform/UrlLauncher.h"
#include "service/NetworkFetch.h"
#include "ui/kit/Tinted.h"
#include "ui/kit/ScreenFrame.h"
#include "tools/ToolBuilders.h"
#include "tools/network/lookup_common.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/Chip.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/LoadRunner.h"
#include "ui/kit/StateView.h"
#include "ui/kit/Surfaces.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <memory>

namespace {

// Upper bound on registrar cards built per result; anything beyond it is only counted in a caption
// line.
constexpr int kMaxCards = 200;

// A registrar card; a tap opens its page when the link is http or https.
class RegistrarCard : public CardBox {
public:
    RegistrarCard(const domain_price::RegistrarPrice& p, bool cheapest, QWidget* parent) : CardBox(parent)
    {
        setObjectName(QStringLiteral("registrarCard"));
        const QUrl link(p.url.trimmed());
        if (!p.url.trimmed().isEmpty() && (link.scheme() == QLatin1String("http") || link.scheme() == QLatin1String("https")))
            link_ = link;
        if (!link_.isEmpty()) setCursor(Qt::PointingHandCursor);

        auto* h = new QHBoxLayout(this);
        h->setContentsMargins(Dimensions::kCardPadding);
        h->setSpacing(12);
        h->addWidget(new GlyphLabel(QStringLiteral("domain"), 28, Tone::primary, this), 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* nameRow = new QHBoxLayout;
        nameRow->setSpacing(8);
        QLabel* name = valueText(p.name, this);
        name->setObjectName(QStringLiteral("registrarName"));
        name->setProperty("textStyle", QStringLiteral("subtitle"));
        nameRow->addWidget(name);
        if (cheapest) {
            auto* badge = new Pill(QStringLiteral("最低"), this);
            badge->setObjectName(QStringLiteral("cheapestBadge"));
            badge->setTone(Tone::success);
            nameRow->addWidget(badge, 0, Qt::AlignVCenter);
        }
        nameRow->addStretch(1);
        texts->addLayout(nameRow);
        QLabel* source = valueText(QStringLiteral("来源: ") + p.source, this);
        source->setProperty("textStyle", QStringLiteral("caption"));
        texts->addWidget(source);
        if (!link_.isEmpty()) {
            auto* go = new QLabel(QStringLiteral("点击前往"), this);
            go->setObjectName(QStringLiteral("openHint"));
            go->setProperty("textStyle", QStringLiteral("caption"));
            texts->addWidget(go);
        }
        h->addLayout(texts, 1);
        // Adds one caption-over-price column to the card's row. Only the highlighted column's
        // label is remembered for recolouring.
        auto column = [&](const QString& caption, const std::optional<double>& price, bool highlight) {
            auto* v = new QVBoxLayout;
            v->setSpacing(2);
            auto* c = new QLabel(caption, this);
            c->setProperty("textStyle", QStringLiteral("caption"));
            c->setAlignment(Qt::AlignCenter);
            auto* value = new QLabel(domain_price::priceText(price), this);
            value->setObjectName(QStringLiteral("price_") + caption);
            value->setAlignment(Qt::AlignCenter);
            QFont f = value->font();
            f.setWeight(highlight ? QFont::Bold : QFont::DemiBold);
            // The highlighted price grows by 3 px, for example 15 px becomes 18. When the font's
            // size is set in points, pixelSize() is -1, so the price falls back to 18 px.
            if (highlight) f.setPixelSize(f.pixelSize() > 0 ? f.pixelSize() + 3 : 18);
            value->setFont(f);
            v->addWidget(c);
            v->addWidget(value);
            auto* holder = new QWidget(this);
            holder->setLayout(v);
            holder->setMinimumWidth(64);
            h->addWidget(holder);
            if (highlight) highlighted_ = value;
        };
        // Only the register price of the cheapest card is highlighted; the renew and transfer
        // columns never are.
        column(QStringLiteral("注册"), p.registerPrice, cheapest);
        column(QStringLiteral("续费"), p.renew, false);
        column(QStringLiteral("转入"), p.transfer, false);
        // Colours the highlighted price once at construction; later theme changes reach it through
        // changeEvent.
        if (highlighted_) recolour();
    }
    bool hasLink() const { return !link_.isEmpty(); }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // The link opens only for a left-button release inside the card, so pressing and dragging
        // off the card opens nothing. The base handler runs in every case.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && !link_.isEmpty())
            UrlLauncher::openRemoteLink(link_);
        CardBox::mouseReleaseEvent(e);
    }
    void changeEvent(QEvent* e) override
    {
        CardBox::changeEvent(e);
        // The base handler runs first, then a palette change re-applies the current theme's
        // primary colour to the highlighted price.
        if (e->type() == QEvent::PaletteChange && highlighted_) recolour();
    }

private:
    // The cheapest register price in the primary colour of the theme in effect.
    void recolour()
    {
        const QColor c = AppThemes::current().primary;
        QPalette pal = highlighted_->palette();
        // Skips setPalette when the label already shows the theme's primary colour.
        if (pal.color(QPalette::WindowText) == c) return;
        pal.setColor(QPalette::WindowText, c);
        highlighted_->setPalette(pal);
    }
    QUrl link_;
    QLabel* highlighted_ = nullptr;
};

}  // namespace

DomainPriceTool::DomainPriceTool(QWidget* parent) : QWidget(parent)
{
    ScreenFrame* form = ScreenFrame::fill(this, 760);
    QVBoxLayout* column = form->column();
    QWidget* content = form->content();
    loads_ = new LoadRunner(this);

    input_ = makeLookupField(QStringLiteral("language"), QStringLiteral("输入域名后缀，如 .com"), content);
    input_->setObjectName(QStringLiteral("suffixInput"));
    // Prefilled, so pressing the button straight away compares .com prices.
    input_->setText(QStringLiteral(".com"));
    queryButton_ = new SpinnerButton(ButtonKind::Filled, QStringLiteral("比价"), QStringLiteral("search"), content);
    queryButton_->setObjectName(QStringLiteral("queryButton"));
    addLookupRow(column, input_, queryButton_, this, [this] { query(); });

    auto* chips = new QWidget(content);
    auto* flow = new FlowLayout(chips, 8);
    // Each chip writes its suffix into the field and queries at once, replacing whatever was
    // typed.
    for (const char* suffix : {".com", ".net", ".org", ".cn", ".xyz", ".top", ".io", ".dev", ".cc", ".co"}) {
        const QString s = QString::fromLatin1(suffix);
        auto* chip = new Chip(QString(), s, chips);
        chip->setObjectName(QStringLiteral("chip") + s);
        connect(chip, &Chip::clicked, this, [this, s] {
            input_->setText(s);
            query();
        });
        flow->addWidget(chip);
    }
    column->addWidget(chips);

    // An empty source list gives the initial line; query() resets to it before each fetch.
    sources_ = new QLabel(domain_price::sourcesLine({}), content);
    sources_->setObjectName(QStringLiteral("sourcesLine"));
    sources_->setProperty("textStyle", QStringLiteral("caption"));
    sources_->setWordWrap(true);
    column->addWidget(sources_);
    status_ = addQueryStatus(content, column, this, [this] { query(); });
    status_->setErrorTitle(QStringLiteral("比价失败"));
    list_ = new QWidget(content);
    list_->setObjectName(QStringLiteral("registrars"));
    listLayout_ = new QVBoxLayout(list_);
    listLayout_->setContentsMargins(QMargins());
    listLayout_->setSpacing(8);
    column->addWidget(list_);
    column->addStretch(1);
}

void DomainPriceTool::setLoading(bool on)
{
    queryButton_->setDisabled(on);
    queryButton_->setSpinning(on);
    status_->setBusy(on);
}

void DomainPriceTool::query()
{
    const QString suffix = domain_price::normaliseSuffix(input_->text());
    if (suffix.isEmpty()) {
        // An invalid suffix cancels any load in progress and clears the busy state before showing
        // the input error. The old list is kept.
        loads_->cancel();
        setLoading(false);
        status_->showError(domain_price::inputErrorText(), false);
        return;
    }
    setLoading(true);
    // Old cards are removed before the request goes out, so nothing from the previous suffix stays
    // on screen while loading.
    while (QLayoutItem* item = listLayout_->takeAt(0)) {
        if (item->widget()) item->widget()->deleteLater();
        delete item;
    }
    sources_->setText(domain_price::sourcesLine({}));

    // The result goes to showMerged, which also ends the busy state.
    networkfetch::domainPrices(suffix, loads_->begin(),
                               [this](const domain_price::Merged& merged) { showMerged(merged); });
}

void DomainPriceTool::showMerged(const domain_price::Merged& merged)
{
    setLoading(false);
    sources_->setText(domain_price::sourcesLine(merged.sources));
    status_->finish(merged.error);
    // A card is a dozen widgets: a list of thousands would stall the screen,
    // so the cheapest kMaxCards are shown and the rest counted.
    const int shown = int(std::min<qsizetype>(merged.results.size(), kMaxCards));
    // The first card (i == 0) gets the cheapest badge and the highlighted register price.
    for (int i = 0; i < shown; ++i) listLayout_->addWidget(new RegistrarCard(merged.results.at(i), i == 0, list_));
    // For example, 250 results give 200 cards plus a line reporting 50 more not shown.
    if (shown < merged.results.size()) {
        auto* more = new QLabel(QStringLiteral("仅显示最便宜的 %1 家，另有 %2 家未显示").arg(shown).arg(merged.results.size() - shown), list_);
        more->setObjectName(QStringLiteral("moreLine"));
        more->setProperty("textStyle", QStringLiteral("caption"));
        more->setAlignment(Qt::AlignCenter);
        listLayout_->addWidget(more);
    }
}

TOVIK_TOOL(domain_price, DomainPriceTool)
