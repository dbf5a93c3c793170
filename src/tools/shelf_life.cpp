/*
 * Two tabs: a searchable list of food cards built from shelflife::foods(), and a calculator that
 * turns a production date plus a shelf-life amount and unit into an expiry status. The cards are
 * built once and kept in foodCards_; filter only toggles their visibility and updates the count
 * label. In the calculator, picking a date, editing the amount and changing the unit all lead to
 * calculate. calculate reads produced_, the amount, the unit and the clock in today_, which
 * setToday replaces. The result card stays hidden until a date has been picked and status returns
 * a value.
 */
#include "tools/shelf_life.h"
#include "core/Dimensions.h"
#include "logic/shelf_life.h"
#include "tools/CalcPaint.h"
#include "tools/ToolBuilders.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/NumberField.h"
#include "ui/kit/Surfaces.h"
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

ShelfLifeTool::ShelfLifeTool(QWidget* parent) : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabs"));
    tabs_->setDocumentMode(true);
    // buildTable runs first and creates search_ and count_ before its own call to filter uses
    // them.
    tabs_->addTab(buildTable(), QStringLiteral("食品保质期"));
    tabs_->addTab(buildCalculator(), QStringLiteral("保质期计算"));
    outer->addWidget(tabs_);
}

QWidget* ShelfLifeTool::buildTable()
{
    // Built without a parent; addTab reparents it into the tab widget.
    auto* form = new FormColumn(nullptr);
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
    for (const shelflife::Food& food : shelflife::foods()) {
        auto* card = new CardBox(content);
        // Keeping the name as a property lets filter match cards without a separate name list.
        card->setProperty("foodName", food.name);
        auto* cl = new QHBoxLayout(card);
        cl->setContentsMargins(16, 10, 16, 10);
        cl->setSpacing(12);
        cl->addWidget(new GlyphLabel(QStringLiteral("restaurant"), 22, Tone::primary, card));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* name = new QLabel(food.name, card);
        QFont nf = name->font();
        nf.setWeight(QFont::DemiBold);
        name->setFont(nf);
        auto* storage = new QLabel(QStringLiteral("储存: ") + food.storage, card);
        storage->setProperty("textStyle", QStringLiteral("secondary"));
        texts->addWidget(name);
        texts->addWidget(storage);
        cl->addLayout(texts, 1);
        auto* life = new Pill(food.life, card);
        life->setPrimary();
        cl->addWidget(life, 0, Qt::AlignVCenter);
        column->addWidget(card);
        foodCards_ << card;
    }
    column->addStretch(1);
    // filter runs once here, so with an empty search every card shows and the count label gets its
    // first value.
    connect(search_, &QLineEdit::textChanged, this, &ShelfLifeTool::filter);
    filter();
    return form;
}

QWidget* ShelfLifeTool::buildCalculator()
{
    auto* form = new FormColumn(nullptr, 600);
    QVBoxLayout* column = form->column();
    QWidget* content = form->content();

    auto* card = new CardBox(content);
    auto* cl = new QVBoxLayout(card);
    cl->setContentsMargins(20, 16, 20, 20);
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
    for (shelflife::Unit u : {shelflife::Unit::Days, shelflife::Unit::Months, shelflife::Unit::Years})
        unit_->addItem(shelflife::unitLabel(u), int(u));
    unit_->setMinimumWidth(88);
    amountRow->addWidget(amount_, 1);
    amountRow->addWidget(unit_);
    cl->addLayout(amountRow);
    column->addWidget(card);

    resultCard_ = new TintedCard(content);
    resultCard_->setObjectName(QStringLiteral("resultCard"));
    auto* rl = new QHBoxLayout(resultCard_);
    rl->setContentsMargins(20, 16, 20, 16);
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
    // Hidden until calculate has a status to show.
    resultCard_->hide();
    column->addWidget(resultCard_);
    column->addStretch(1);

    connect(dateBox_, &QPushButton::clicked, this, &ShelfLifeTool::pickDate);
    // Every amount edit or unit change recalculates; there is no separate calculate button.
    connect(amount_, &QLineEdit::textChanged, this, &ShelfLifeTool::calculate);
    connect(unit_, &QComboBox::currentIndexChanged, this, &ShelfLifeTool::calculate);
    return form;
}

void ShelfLifeTool::setToday(std::function<QDate()> today)
{
    // Swaps the date source and recalculates at once, so a shown result matches the new "today".
    today_ = std::move(today);
    calculate();
}

void ShelfLifeTool::filter()
{
    // The needle is trimmed, so a search of only spaces counts as empty and shows every card.
    const QString needle = search_->text().trimmed();
    int shown = 0;
    for (QWidget* card : foodCards_) {
        // Case-sensitive substring match on the food name only; storage text and shelf life are
        // not searched.
        const bool match = needle.isEmpty() || card->property("foodName").toString().contains(needle, Qt::CaseSensitive);
        card->setVisible(match);
        shown += match ? 1 : 0;
    }
    // Shows the number of visible cards, for example "共 3 项" when three names match.
    count_->setText(QStringLiteral("共 %1 项").arg(shown));
}

void ShelfLifeTool::pickDate()
{
    const QDate today = today_();
    // The picker opens on the previous pick, or on today if none, and limits choices to 2000-01-01
    // through today, so future production dates cannot be chosen.
    const std::optional<QDate> picked =
        datePicker_(this, produced_.value_or(today), QDate(2000, 1, 1), today);
    // Returns without change when nothing valid is picked, keeping the earlier date and button
    // text.
    if (!picked || !picked->isValid()) return;
    produced_ = *picked;
    dateBox_->setText(produced_->toString(QStringLiteral("yyyy-MM-dd")));
    calculate();
}

void ShelfLifeTool::calculate()
{
    // The unit comes from the item data stored when the combo box was filled.
    const auto unit = shelflife::Unit(unit_->currentData().toInt());
    // Without a production date no status is computed. Both that case and an empty result from
    // status hide the result card.
    const std::optional<shelflife::Status> s =
        produced_ ? shelflife::status(*produced_, shelflife::parseAmount(amount_->text()), unit, today_())
                  : std::nullopt;
    resultCard_->setVisible(s.has_value());
    if (!s) return;
    // The expired flag sets the card tone, the icon glyph and the icon colour together: error and
    // warning when expired, success and check_circle otherwise.
    const bool expired = s->expired();
    resultCard_->setTone(expired ? StatusTone::Error : StatusTone::Success);
    resultIcon_->setGlyph(expired ? QStringLiteral("warning") : QStringLiteral("check_circle"));
    resultIcon_->setTone(expired ? Tone::error : Tone::success);
    headline_->setText(s->headline());
    expiryLine_->setText(QStringLiteral("到期日期: ") + s->expiryText());
    daysLine_->setText(s->daysText());
}

TOVIK_TOOL(shelf_life, ShelfLifeTool)
