/*
 * Builds a train lookup with two forms, one by train code and one from station to station. A tab
 * bar above a stacked widget switches the forms, and a date chip is shared by both. query reads
 * the current form, creates a TrainClient inside the LoadRunner's load, and shows the rows as
 * cards or the error in the status view. A station table loaded by one client is copied into
 * stations_ and handed to the next client, so it is kept across queries. setLoading ties both
 * buttons, the status view and the hint line together, and clearRows and showRows own the result
 * cards.
 */
#include "tools/life/train_query.h"
#include "core/Dimensions.h"
#include "service/DailyFetch.h"
#include "tools/ToolBuilders.h"
#include "tools/life/daily_common.h"
#include "tools/life/daily_lookups.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/ScreenFrame.h"
#include "ui/kit/Chip.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/LoadRunner.h"
#include "ui/kit/Labels.h"
#include "ui/kit/StateView.h"
#include "ui/kit/Surfaces.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabBar>
#include <QValidator>
#include <QVBoxLayout>

namespace {
// Each form card and the stacked widget share this height, so switching tabs never changes the
// height of the page.
constexpr int kFormHeight = 86;

// Train numbers are written in capitals: letters turn upper case as they are
// typed or pasted.
class UpperCase : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        // Any input is accepted; the text is only turned into capitals in place, so g1 becomes G1.
        input = input.toUpper();
        return Acceptable;
    }
};

QLabel* plainLabel(const QString& text, const char* name, const char* style, QWidget* parent)
{
    QLabel* l = plainText(text, parent, style, -1);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// One result: the train code with its travel time, departure and arrival
// around an arrow, and the note (seats, or a stop's status) under them.
QWidget* makeTrainCard(const train_query::Row& row, QWidget* parent)
{
    auto* card = new CardBox(parent);
    card->setObjectName(QStringLiteral("trainCard"));
    auto* grid = new QGridLayout(card);
    grid->setContentsMargins(Dimensions::kCardPadding);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(4);

    auto* code = new ToneLabel(QString(), Tone::primary, card);
    code->setObjectName(QStringLiteral("trainCode"));
    code->setProperty("textStyle", QStringLiteral("title"));
    code->setText(row.trainCode);
    // In row 0 the code spans columns 0 and 1, and the travel time, when present, sits
    // right-aligned in column 2.
    grid->addWidget(code, 0, 0, 1, 2);
    if (!row.duration.isEmpty()) {
        auto* duration = plainLabel(QStringLiteral("历时 ") + row.duration, "trainDuration", "secondary", card);
        grid->addWidget(duration, 0, 2, Qt::AlignRight | Qt::AlignVCenter);
    }

    auto side = [card](const QString& station, const QString& time, const char* stationName, const char* timeName,
                       Qt::Alignment align) {
        auto* box = new QWidget(card);
        auto* col = new QVBoxLayout(box);
        col->setContentsMargins(QMargins());
        col->setSpacing(0);
        QLabel* s = plainLabel(station, stationName, "body", box);
        QLabel* t = plainLabel(time, timeName, "title", box);
        for (QLabel* l : {s, t}) {
            l->setAlignment(align | Qt::AlignVCenter);
            col->addWidget(l);
        }
        return box;
    };
    grid->addWidget(side(row.fromStation, row.startTime, "fromStation", "startTime", Qt::AlignLeft), 1, 0);
    grid->addWidget(new GlyphLabel(QStringLiteral("arrow_forward"), 22, Tone::onSurfaceVariant, card), 1, 1, Qt::AlignCenter);
    grid->addWidget(side(row.toStation, row.arriveTime, "toStation", "arriveTime", Qt::AlignRight), 1, 2);
    // Columns 0 and 2 stretch equally, so the arrow in column 1 stays centred between departure
    // and arrival.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);

    if (!row.note.isEmpty()) {
        QLabel* note = plainLabel(row.note, "trainNote", "caption", card);
        note->setWordWrap(true);
        // The note takes its own row and spans all three columns.
        grid->addWidget(note, 2, 0, 1, 3);
    }
    return card;
}

// The card every form sits on: a fixed height, the fields in one row.
QWidget* formCard(QWidget* parent, QHBoxLayout*& row)
{
    auto* card = new CardBox(parent);
    card->setFixedHeight(kFormHeight);
    // The row layout goes back through the reference parameter, so the caller can add its fields
    // to it.
    row = new QHBoxLayout(card);
    row->setContentsMargins(Dimensions::horizontal(Dimensions::kToolSpacing));
    row->setSpacing(8);
    return card;
}
}  // namespace

// date_ starts at today's date; pickDate only ever moves it within the picker window.
TrainQueryTool::TrainQueryTool(QWidget* parent)
    : QWidget(parent), loads_(new LoadRunner(this)), date_(QDate::currentDate())
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(QMargins());
    outer->setSpacing(0);
    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("trainTabs"));
    tabs_->setExpanding(false);
    tabs_->setDrawBase(false);
    // The tab order must match the order in which forms_ gets its pages below. Index 0 is the
    // train-code form, which query reads as byNumber.
    tabs_->addTab(QStringLiteral("车次查询"));
    tabs_->addTab(QStringLiteral("站到站"));
    auto* tabRow = new QHBoxLayout;
    tabRow->setContentsMargins(Dimensions::kTabRowPadding);
    tabRow->addWidget(tabs_);
    tabRow->addStretch(1);
    outer->addLayout(tabRow);
    auto* form = new ScreenFrame(this, 720);
    outer->addWidget(form, 1);
    QVBoxLayout* column = form->column();
    QWidget* content = form->content();

    auto* dateRow = new QHBoxLayout;
    dateRow->setSpacing(8);
    dateRow->addWidget(new GlyphLabel(QStringLiteral("calendar_month"), 22, Tone::primary, content));
    dateChip_ = new Chip(QString(), train_query::dateChipText(date_), content, 32);
    dateChip_->setObjectName(QStringLiteral("dateChip"));
    dateChip_->setToolTip(QStringLiteral("选择出发日期"));
    dateRow->addWidget(dateChip_);
    dateRow->addStretch(1);
    column->addLayout(dateRow);

    // forms_ is created before the build functions run, because both use it as the parent of their
    // cards.
    forms_ = new QStackedWidget(content);
    forms_->addWidget(buildNumberForm());
    forms_->addWidget(buildStationForm());
    forms_->setFixedHeight(kFormHeight);
    column->addWidget(forms_);

    status_ = addQueryStatus(content, column, this, [this] { query(); });
    hint_ = plainLabel(QStringLiteral("输入条件后查询列车信息"), "hintText", "secondary", content);
    hint_->setAlignment(Qt::AlignCenter);
    hint_->setContentsMargins(Dimensions::above(Dimensions::kSectionGap));
    column->addWidget(hint_);
    results_ = new QWidget(content);
    results_->setObjectName(QStringLiteral("trainResults"));
    resultList_ = new QVBoxLayout(results_);
    resultList_->setContentsMargins(QMargins());
    resultList_->setSpacing(8);
    results_->hide();
    column->addWidget(results_);
    column->addStretch(1);

    // The tab index drives the stacked widget directly.
    connect(tabs_, &QTabBar::currentChanged, forms_, &QStackedWidget::setCurrentIndex);
    connect(dateChip_, &Chip::clicked, this, &TrainQueryTool::pickDate);
}

TrainQueryTool::~TrainQueryTool() = default;

QWidget* TrainQueryTool::buildNumberForm()
{
    QHBoxLayout* row = nullptr;
    QWidget* card = formCard(forms_, row);
    number_ = new QLineEdit(card);
    number_->setObjectName(QStringLiteral("trainInput"));
    number_->setPlaceholderText(QStringLiteral("车次号，例如 G1、D2、K101"));
    number_->setMaxLength(20);
    number_->setClearButtonEnabled(true);
    // The validator is parented to the field, so it lives exactly as long as the field.
    number_->setValidator(new UpperCase(number_));
    dailyui::addLeadingGlyph(number_, QStringLiteral("train"));
    numberButton_ = new SpinnerButton(ButtonKind::Filled, QStringLiteral("查询"), QStringLiteral("search"), card);
    numberButton_->setObjectName(QStringLiteral("numberQueryButton"));
    row->addWidget(number_, 1);
    row->addWidget(numberButton_);
    connect(number_, &QLineEdit::returnPressed, this, &TrainQueryTool::query);
    connect(numberButton_, &QPushButton::clicked, this, &TrainQueryTool::query);
    return card;
}

QWidget* TrainQueryTool::buildStationForm()
{
    QHBoxLayout* row = nullptr;
    QWidget* card = formCard(forms_, row);
    from_ = new QLineEdit(card);
    from_->setObjectName(QStringLiteral("fromInput"));
    from_->setPlaceholderText(QStringLiteral("出发站"));
    to_ = new QLineEdit(card);
    to_->setObjectName(QStringLiteral("toInput"));
    to_->setPlaceholderText(QStringLiteral("到达站"));
    for (QLineEdit* e : {from_, to_}) {
        e->setMaxLength(50);
        e->setClearButtonEnabled(true);
    }
    dailyui::addLeadingGlyph(from_, QStringLiteral("trip_origin"));
    dailyui::addLeadingGlyph(to_, QStringLiteral("place"));
    stationButton_ = new SpinnerButton(ButtonKind::Filled, QStringLiteral("查询"), QStringLiteral("search"), card);
    stationButton_->setObjectName(QStringLiteral("stationQueryButton"));
    row->addWidget(from_, 1);
    row->addWidget(new GlyphLabel(QStringLiteral("arrow_forward"), 20, Tone::onSurfaceVariant, card));
    row->addWidget(to_, 1);
    row->addWidget(stationButton_);
    // Enter in the departure field moves on to the arrival field; there it queries.
    connect(from_, &QLineEdit::returnPressed, to_, [this] { to_->setFocus(Qt::OtherFocusReason); });
    connect(to_, &QLineEdit::returnPressed, this, &TrainQueryTool::query);
    connect(stationButton_, &QPushButton::clicked, this, &TrainQueryTool::query);
    return card;
}

void TrainQueryTool::setLoading(bool on)
{
    // Both buttons go busy together, whichever form is visible.
    dailylookup::setButtonBusy(numberButton_, on);
    dailylookup::setButtonBusy(stationButton_, on);
    status_->setBusy(on);
    // The hint shows only when idle, with no error on screen and no results listed. A query that
    // returns zero rows therefore brings it back.
    hint_->setVisible(!on && status_->state() != StateView::State::Error && results_->isHidden());
}

void TrainQueryTool::query()
{
    // Only the newest query counts: the one before ends with its load, and its
    // client with it (aborting its requests); a station table it loaded stays.
    if (client_ && client_->hasStationTable()) stations_ = client_->stationTable();

    // Old cards are removed before the new load starts, and the next line clears any earlier
    // error.
    clearRows();
    status_->showContent();
    setLoading(true);
    const bool byNumber = tabs_->currentIndex() == 0;
    // The field texts are copied now, so edits made while the query runs do not change it.
    const QString number = number_->text(), from = from_->text(), to = to_->text();
    loads_->start(
        [this, byNumber, number, from, to](QObject* scope, const LoadRunner::Offload& offload, auto done) {
            // The client is created with the load's scope as its parent, so it ends when the load
            // ends.
            client_ = new dailyfetch::TrainClient(scope, offload);
            client_->setStationTable(stations_);
            // date_ is read when the load starts, not when the answer arrives.
            if (byNumber) client_->byNumber(number, date_, done);
            else client_->byStations(from, to, date_, done);
        },
        [this](train_query::Rows result) {
            // A table that failed to load is not kept, so the next query asks again.
            if (client_->hasStationTable()) stations_ = client_->stationTable();
            // Rows become cards, while an error string shows the error state instead.
            if (result.error.isEmpty()) showRows(result.rows);
            else status_->showError(result.error);
            // setLoading(false) comes last so its hint check sees the final state, with results
            // shown or the error set.
            setLoading(false);
        });
}

void TrainQueryTool::pickDate()
{
    const QDate today = QDate::currentDate();
    // The window runs from today to kPickerDays days ahead.
    const QDate last = today.addDays(train_query::kPickerDays);
    // The preselected date is date_ clamped into that window. A date_ left over from yesterday
    // opens on today.
    const std::optional<QDate> chosen = datePicker_(this, qBound(today, date_, last), today, last);
    // A cancel, or a date outside the window, changes nothing.
    if (!chosen || *chosen < today || *chosen > last) return;
    date_ = *chosen;
    dateChip_->setText(train_query::dateChipText(date_));
    // The accessible name follows the new chip text.
    dateChip_->setAccessibleName(dateChip_->text());
}

void TrainQueryTool::clearRows()
{
    // Each card widget is deleted, not just removed from the layout.
    while (QLayoutItem* item = resultList_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    results_->hide();
}

void TrainQueryTool::showRows(const QList<train_query::Row>& rows)
{
    // The list is cleared here as well, so new rows never pile onto old ones, even when showRows
    // is reached without query.
    clearRows();
    for (const train_query::Row& row : rows) resultList_->addWidget(makeTrainCard(row, results_));
    // An empty list keeps the results area hidden, which lets setLoading show the hint again.
    results_->setVisible(!rows.isEmpty());
}

TOVIK_TOOL(train_query, TrainQueryTool)
