/*
 * Builds a two-tab screen: a searchable table of foods with their typical shelf life, and a
 * calculator for a product's expiry date. The table paints each food as a FoodCard, and filter
 * shows or hides those cards by name and updates the count line. The calculator keeps the chosen
 * production date in produced_. pickDate, edits of the amount and changes of the unit all end in
 * calculate, which asks shelf_life::status for a result and shows or hides the tinted result card.
 * Today's date and the date picker come from replaceable members, and setToday reruns calculate
 * with the new clock.
 */
#include "tools/life/shelf_life.h"
#include "core/Dimensions.h"
#include "core/AppTheme.h"
#include "core/Icons.h"
#include "logic/life/shelf_life.h"
#include "ui/kit/Tinted.h"
#include "tools/ToolBuilders.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/Labels.h"
#include "ui/kit/ScreenFrame.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/NumberField.h"
#include "ui/kit/Surfaces.h"
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// One food of the table as a single painted card (icon, name, storage line and
// the life in a tinted pill): 45 of them open far faster than 45 card widgets
// with their own layouts and labels.
class FoodCard : public QWidget {
public:
    FoodCard(const shelf_life::Food& food, QWidget* parent) : QWidget(parent), food_(food)
    {
        setFixedHeight(62);
        // Painted text is invisible to accessibility tools, so the name and life are given as the
        // accessible name. The tooltip carries the full storage text that the painted line may
        // elide.
        setAccessibleName(food.name + QStringLiteral(" ") + food.life);
        setToolTip(QStringLiteral("储存: ") + food.storage);
    }
    QString name() const { return food_.name; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& t = AppThemes::current();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(t.outlineVariant, 1));
        p.setBrush(t.cardColor);
        // A half-pixel inset makes the 1-pixel border land on whole pixels, so it is not clipped.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), t.cardRadius, t.cardRadius);

        p.setPen(t.primary);
        p.setFont(Icons::font(22));
        // The icon is centred in a 24-pixel column that starts 16 pixels from the left.
        p.drawText(QRect(16, 0, 24, height()), Qt::AlignCenter, Icons::glyph(QStringLiteral("restaurant")));

        QFont pillFont = font();
        pillFont.setPixelSize(12);
        pillFont.setWeight(QFont::DemiBold);
        // The pill is as wide as the life text plus 10 pixels on each side. Example: a text
        // advance of 40 in a 400-wide card gives pillW 60 and a 24-high pill at x 324, y 19.
        const int pillW = QFontMetrics(pillFont).horizontalAdvance(food_.life) + 20;
        const QRectF pill(width() - 16 - pillW, (height() - 24) / 2.0, pillW, 24);
        p.setPen(Qt::NoPen);
        // Light themes get a weaker tint (alpha 36) and dark themes a stronger one (56).
        p.setBrush(AppThemes::withAlpha(t.primary, t.light ? 36 : 56));
        p.drawRoundedRect(pill, 12, 12);
        p.setPen(t.primary);
        p.setFont(pillFont);
        p.drawText(pill, Qt::AlignCenter, food_.life);

        // The name and storage lines start at x 52, past the icon, and stop 12 pixels before the
        // pill. With the pill at 324, that leaves textW 260.
        const int textX = 52, textW = int(pill.left()) - 12 - textX;
        QFont nameFont = font();
        nameFont.setWeight(QFont::DemiBold);
        p.setFont(nameFont);
        p.setPen(t.onSurface);
        const QFontMetrics nm(nameFont);
        // A name longer than textW ends in an ellipsis instead of running under the pill; the
        // storage line below does the same.
        p.drawText(QRect(textX, 10, textW, nm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   nm.elidedText(food_.name, Qt::ElideRight, textW));
        p.setFont(font());
        p.setPen(t.onSurfaceVariant);
        const QFontMetrics sm(font());
        p.drawText(QRect(textX, height() - 10 - sm.height(), textW, sm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   sm.elidedText(QStringLiteral("储存: ") + food_.storage, Qt::ElideRight, textW));
    }

private:
    shelf_life::Food food_;
};
}  // namespace

ShelfLifeTool::ShelfLifeTool(QWidget* parent) : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(QMargins());
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabs"));
    tabs_->setDocumentMode(true);
    tabs_->addTab(buildTable(), QStringLiteral("食品保质期"));
    tabs_->addTab(buildCalculator(), QStringLiteral("保质期计算"));
    outer->addWidget(tabs_);
}

QWidget* ShelfLifeTool::buildTable()
{
    // The form is created without a parent; addTab in the constructor takes ownership of it.
    auto* form = new ScreenFrame(nullptr);
    QVBoxLayout* column = form->column();
    QWidget* content = form->content();
    search_ = new QLineEdit(content);
    search_->setObjectName(QStringLiteral("foodSearch"));
    search_->setPlaceholderText(QStringLiteral("搜索食品..."));
    search_->setProperty("variant", QStringLiteral("search"));
    search_->setClearButtonEnabled(true);
    addSearchGlyph(search_);
    column->addWidget(search_);
    count_ = new QLabel(content);
    count_->setObjectName(QStringLiteral("foodCount"));
    count_->setProperty("textStyle", QStringLiteral("caption"));
    column->addWidget(count_);
    // Each food gets one card, kept in foodCards_ in the table's order for filter to walk.
    for (const shelf_life::Food& food : shelf_life::foods()) {
        auto* card = new FoodCard(food, content);
        column->addWidget(card);
        foodCards_ << card;
    }
    column->addStretch(1);
    connect(search_, &QLineEdit::textChanged, this, &ShelfLifeTool::filter);
    // filter runs once here so the count line is filled before any search text is typed.
    filter();
    return form;
}

QWidget* ShelfLifeTool::buildCalculator()
{
    auto* form = new ScreenFrame(nullptr, 600);
    QVBoxLayout* column = form->column();
    QWidget* content = form->content();

    auto* card = new CardBox(content);
    auto* cl = new QVBoxLayout(card);
    cl->setContentsMargins(Dimensions::kPanelPadding);
    cl->setSpacing(8);
    cl->addWidget(makeSectionTitle(QStringLiteral("生产日期"), card));
    dateBox_ = makeButton(ButtonKind::Outlined, QStringLiteral("点击选择日期"), QStringLiteral("calendar_today"), card);
    dateBox_->setObjectName(QStringLiteral("producedDate"));
    cl->addWidget(dateBox_, 0, Qt::AlignLeft);
    cl->addSpacing(8);
    cl->addWidget(makeSectionTitle(QStringLiteral("保质期时长"), card));
    auto* amountRow = new QHBoxLayout;
    amountRow->setSpacing(8);
    amount_ = new NumberField(card);
    amount_->setObjectName(QStringLiteral("amountInput"));
    amount_->setPlaceholderText(QStringLiteral("输入数值"));
    amount_->setDecimals(0);
    unit_ = new QComboBox(card);
    unit_->setObjectName(QStringLiteral("unitChoice"));
    // Each unit's enum value is stored as item data, and calculate turns it back into
    // shelf_life::Unit.
    for (shelf_life::Unit u : {shelf_life::Unit::Days, shelf_life::Unit::Months, shelf_life::Unit::Years})
        unit_->addItem(shelf_life::unitLabel(u), int(u));
    unit_->setMinimumWidth(88);
    amountRow->addWidget(amount_, 1);
    amountRow->addWidget(unit_);
    cl->addLayout(amountRow);
    column->addWidget(card);

    resultCard_ = new TintedCard(Tone::success, content);
    resultCard_->setObjectName(QStringLiteral("resultCard"));
    auto* rl = new QHBoxLayout(resultCard_);
    rl->setContentsMargins(Dimensions::kPanelPadding);
    rl->setSpacing(16);
    resultIcon_ = new GlyphLabel(QStringLiteral("check_circle"), 40, Tone::success, resultCard_);
    rl->addWidget(resultIcon_, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    headline_ = new QLabel(resultCard_);
    headline_->setObjectName(QStringLiteral("resultHeadline"));
    headline_->setProperty("textStyle", QStringLiteral("title"));
    expiryLine_ = new QLabel(resultCard_);
    expiryLine_->setObjectName(QStringLiteral("resultExpiry"));
    daysLine_ = new QLabel(resultCard_);
    daysLine_->setObjectName(QStringLiteral("resultDays"));
    for (QLabel* l : {headline_, expiryLine_, daysLine_}) {
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        texts->addWidget(l);
    }
    rl->addLayout(texts, 1);
    // The result card stays hidden until calculate has a status to show.
    resultCard_->hide();
    column->addWidget(resultCard_);
    column->addStretch(1);

    connect(dateBox_, &QPushButton::clicked, this, &ShelfLifeTool::pickDate);
    // Amount edits and unit changes both recalculate at once; there is no separate calculate
    // button.
    connect(amount_, &QLineEdit::textChanged, this, &ShelfLifeTool::calculate);
    connect(unit_, &QComboBox::currentIndexChanged, this, &ShelfLifeTool::calculate);
    return form;
}

void ShelfLifeTool::setToday(std::function<QDate()> today)
{
    today_ = std::move(today);
    // calculate reruns so a result already on screen follows the new date.
    calculate();
}

void ShelfLifeTool::filter()
{
    const QString needle = search_->text().trimmed();
    int shown = 0;
    for (QWidget* card : foodCards_) {
        // An empty search shows every card. Otherwise a card shows when the trimmed search text is
        // a case-sensitive substring of its name.
        const bool match = needle.isEmpty() || static_cast<FoodCard*>(card)->name().contains(needle, Qt::CaseSensitive);
        card->setVisible(match);
        shown += match ? 1 : 0;
    }
    // The count covers only the cards left visible.
    count_->setText(QStringLiteral("共 %1 项").arg(shown));
}

void ShelfLifeTool::pickDate()
{
    const QDate today = today_();
    const std::optional<QDate> picked =
        datePicker_(this, produced_.value_or(today), QDate(2000, 1, 1), today);
    // A cancelled or invalid choice leaves the earlier date and result as they were.
    if (!picked || !picked->isValid()) return;
    produced_ = *picked;
    dateBox_->setText(produced_->toString(QStringLiteral("yyyy-MM-dd")));
    calculate();
}

void ShelfLifeTool::calculate()
{
    const auto unit = shelf_life::Unit(unit_->currentData().toInt());
    const std::optional<shelf_life::Status> s =
        produced_ ? shelf_life::status(*produced_, shelf_life::parseAmount(amount_->numberText()), unit, today_())
                  : std::nullopt;
    resultCard_->setVisible(s.has_value());
    if (!s) return;
    const bool expired = s->expired();
    // The card tone, the glyph and the icon tone switch together between the expired look and the
    // valid look.
    resultCard_->setTone(expired ? Tone::error : Tone::success);
    resultIcon_->setGlyph(expired ? QStringLiteral("warning") : QStringLiteral("check_circle"));
    resultIcon_->setTone(expired ? Tone::error : Tone::success);
    headline_->setText(s->headline());
    expiryLine_->setText(QStringLiteral("到期日期: ") + s->expiryText());
    daysLine_->setText(s->daysText());
}

TOVIK_TOOL(shelf_life, ShelfLifeTool)
