/*
 * Builds the timestamp converter with three cards. The first shows the current time, which ticker_
 * refreshes once a second by reading clock_. The second converts the typed text with
 * timestamp_converter::convertTimestamp when the button is clicked or Enter is pressed; the
 * checked state of the milliseconds chip says how to read the input. The third turns date_ and
 * time_, set through the date and time picker functions, into timestamps with convertDateTime.
 * Whatever changes date_ or time_ must call refreshChips() so the chips show them. The clock and
 * both pickers are std::function members that the setters in the header can replace.
 */
#include "tools/calculator/timestamp_converter.h"
#include "core/Dimensions.h"
#include "logic/calculator/timestamp_converter.h"
#include "tools/ToolBuilders.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/Labels.h"
#include "ui/kit/ScreenFrame.h"
#include "ui/kit/Chip.h"
#include "ui/kit/ResultPanel.h"
#include "ui/kit/Surfaces.h"
#include "ui/kit/ValueRow.h"
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TimestampConverterTool::TimestampConverterTool(QWidget* parent)
    : QWidget(parent), clock_([] { return QDateTime::currentMSecsSinceEpoch(); }), ticker_(new QTimer(this))
{
    ScreenFrame* form = ScreenFrame::fill(this);
    QVBoxLayout* column = form->column();
    QWidget* content = form->content();

    // The live clock.
    auto* nowCard = new CardBox(content);
    auto* nl = new QVBoxLayout(nowCard);
    nl->setContentsMargins(Dimensions::kPanelPadding);
    nl->setSpacing(4);
    nl->addWidget(makeSectionTitle(QStringLiteral("当前时间戳"), nowCard));
    secondsRow_ = new ValueRow(QStringLiteral("秒"), {}, nowCard);
    secondsRow_->setObjectName(QStringLiteral("nowSeconds"));
    millisRow_ = new ValueRow(QStringLiteral("毫秒"), {}, nowCard);
    millisRow_->setObjectName(QStringLiteral("nowMillis"));
    // Both rows get the same monospace font and a 48-pixel label width, so their values line up.
    for (ValueRow* row : {secondsRow_, millisRow_}) {
        row->setMonospace(true);
        row->setLabelWidth(48);
        nl->addWidget(row);
    }
    column->addWidget(nowCard);

    // Timestamp → date-time.
    auto* toDateCard = new CardBox(content);
    auto* tl = new QVBoxLayout(toDateCard);
    tl->setContentsMargins(Dimensions::kPanelPadding);
    tl->setSpacing(12);
    tl->addWidget(makeSectionTitle(QStringLiteral("时间戳 → 日期时间"), toDateCard));
    auto* inputRow = new QHBoxLayout;
    inputRow->setSpacing(8);
    input_ = new QLineEdit(toDateCard);
    input_->setObjectName(QStringLiteral("timestampInput"));
    input_->setPlaceholderText(QStringLiteral("输入时间戳..."));
    input_->setClearButtonEnabled(true);
    // A chip with no icon whose checked state tells convertTimestamp to read the input as
    // milliseconds.
    millisChip_ = new Chip(QString(), QStringLiteral("毫秒"), toDateCard, 36);
    millisChip_->setObjectName(QStringLiteral("millisChip"));
    millisChip_->setCheckable(true);
    QPushButton* convert = makeButton(ButtonKind::Filled, QStringLiteral("转换"), QStringLiteral("transform"), toDateCard);
    convert->setObjectName(QStringLiteral("convertTimestamp"));
    inputRow->addWidget(input_, 1);
    inputRow->addWidget(millisChip_);
    inputRow->addWidget(convert);
    tl->addLayout(inputRow);
    timestampResult_ = new ResultPanel(QString(), toDateCard);
    timestampResult_->setObjectName(QStringLiteral("timestampResult"));
    timestampResult_->setCaption(QStringLiteral("转换结果"));
    timestampResult_->setClearable(false);
    timestampResult_->setFixedHeight(170);
    // Both result panels stay hidden until their first conversion.
    timestampResult_->hide();
    tl->addWidget(timestampResult_);
    column->addWidget(toDateCard);
    connect(convert, &QPushButton::clicked, this, &TimestampConverterTool::convertTimestamp);
    connect(input_, &QLineEdit::returnPressed, this, &TimestampConverterTool::convertTimestamp);

    // Date-time → timestamp.
    auto* toStampCard = new CardBox(content);
    auto* sl = new QVBoxLayout(toStampCard);
    sl->setContentsMargins(Dimensions::kPanelPadding);
    sl->setSpacing(12);
    sl->addWidget(makeSectionTitle(QStringLiteral("日期时间 → 时间戳"), toStampCard));
    auto* pickRow = new QHBoxLayout;
    pickRow->setSpacing(8);
    dateChip_ = new Chip(QStringLiteral("calendar_today"), QString(), toStampCard, 36);
    dateChip_->setObjectName(QStringLiteral("dateChip"));
    timeChip_ = new Chip(QStringLiteral("access_time"), QString(), toStampCard, 36);
    timeChip_->setObjectName(QStringLiteral("timeChip"));
    QPushButton* convertDate = makeButton(ButtonKind::Tonal, QStringLiteral("转换"), QStringLiteral("transform"), toStampCard);
    convertDate->setObjectName(QStringLiteral("convertDateTime"));
    pickRow->addWidget(dateChip_);
    pickRow->addWidget(timeChip_);
    pickRow->addStretch(1);
    pickRow->addWidget(convertDate);
    sl->addLayout(pickRow);
    dateResult_ = new ResultPanel(QString(), toStampCard);
    dateResult_->setObjectName(QStringLiteral("dateResult"));
    dateResult_->setCaption(QStringLiteral("转换结果"));
    dateResult_->setClearable(false);
    dateResult_->setFixedHeight(150);
    dateResult_->hide();
    sl->addWidget(dateResult_);
    column->addWidget(toStampCard);
    column->addStretch(1);
    connect(dateChip_, &Chip::clicked, this, &TimestampConverterTool::pickDate);
    connect(timeChip_, &Chip::clicked, this, &TimestampConverterTool::pickTime);
    connect(convertDate, &QPushButton::clicked, this, &TimestampConverterTool::convertDateTime);

    const QDateTime now = QDateTime::currentDateTime();
    date_ = now.date();
    // Seconds are dropped, so time_ holds whole minutes, the same precision the pickers keep and
    // convertDateTime uses.
    time_ = QTime(now.time().hour(), now.time().minute());
    refreshChips();

    ticker_->setInterval(1000);
    connect(ticker_, &QTimer::timeout, this, &TimestampConverterTool::tick);
    ticker_->start();
    // Fills the rows at once instead of leaving them empty until the first timeout one second
    // later.
    tick();
}

void TimestampConverterTool::setClock(Clock clock)
{
    clock_ = std::move(clock);
    // The new clock is read at once, so the rows reflect it without waiting for the timer.
    tick();
}

void TimestampConverterTool::tick()
{
    const qint64 now = clock_();
    // Integer division truncates toward zero: 1700000000999 ms gives 1700000000 s, and -1500 ms
    // gives -1 s.
    secondsRow_->setValue(QString::number(now / 1000));
    millisRow_->setValue(QString::number(now));
}

void TimestampConverterTool::convertTimestamp()
{
    const timestamp_converter::Conversion c = timestamp_converter::convertTimestamp(input_->text(), millisChip_->isChecked());
    // An Empty result changes nothing: the panel keeps whatever it showed before and stays hidden
    // if it was hidden.
    if (c.kind == timestamp_converter::Conversion::Empty) return;
    if (c.kind == timestamp_converter::Conversion::Ok) timestampResult_->setResult(c.text);
    else timestampResult_->setError(c.text);
    timestampResult_->setVisible(true);
}

void TimestampConverterTool::convertDateTime()
{
    // Only the hour and the minute are passed, so the result always falls on a whole minute.
    dateResult_->setResult(timestamp_converter::convertDateTime(date_, time_.hour(), time_.minute()));
    dateResult_->setVisible(true);
}

void TimestampConverterTool::pickDate()
{
    // The picker is offered 1970-01-01 to 2100-01-01. A cancelled pick (nullopt) or an invalid
    // date leaves date_ and the result as they were.
    const std::optional<QDate> picked = datePicker_(this, date_, QDate(1970, 1, 1), QDate(2100, 1, 1));
    if (!picked || !picked->isValid()) return;
    date_ = *picked;
    refreshChips();
    // Each accepted pick recomputes the timestamp and reveals the result panel without a button
    // click.
    convertDateTime();
}

void TimestampConverterTool::pickTime()
{
    const std::optional<QTime> picked = timePicker_(this, time_);
    if (!picked || !picked->isValid()) return;
    // Seconds and milliseconds from the picker are dropped to keep time_ at whole minutes.
    time_ = QTime(picked->hour(), picked->minute());
    refreshChips();
    convertDateTime();
}

void TimestampConverterTool::refreshChips()
{
    dateChip_->setText(date_.toString(QStringLiteral("yyyy-MM-dd")));
    timeChip_->setText(time_.toString(QStringLiteral("HH:mm")));
    // The chip's text width changes, so the layout is told to measure it again.
    dateChip_->updateGeometry();
    timeChip_->updateGeometry();
}

TOVIK_TOOL(timestamp_converter, TimestampConverterTool)
