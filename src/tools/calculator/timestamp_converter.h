#pragma once
#include "ui/kit/Pickers.h"
#include <QDate>
#include <QTime>
#include <QWidget>
#include <functional>

class Chip;
class QLineEdit;
class QTimer;
class ResultPanel;
class ValueRow;

// The timestamp converter: the current Unix time ticking every second, a typed
// timestamp to local and UTC date-times, and a picked local date and time to
// timestamps.
class TimestampConverterTool : public QWidget {
    Q_OBJECT
public:
    // Milliseconds since the epoch.
    using Clock = std::function<qint64()>;

    explicit TimestampConverterTool(QWidget* parent = nullptr);
    // Replaces the clock, the date picker or the time picker (tests); the
    // clock is read at once.
    void setClock(Clock clock);
    void setDatePicker(DatePicker picker) { datePicker_ = std::move(picker); }
    void setTimePicker(TimePicker picker) { timePicker_ = std::move(picker); }

    QTimer* ticker() const { return ticker_; }
    QDate selectedDate() const { return date_; }
    QTime selectedTime() const { return time_; }

private:
    void tick();
    void convertTimestamp();
    void convertDateTime();
    void pickDate();
    void pickTime();
    void refreshChips();

    Clock clock_;
    DatePicker datePicker_ = pickDateDialog;
    TimePicker timePicker_ = pickTimeDialog;
    QTimer* ticker_;
    ValueRow* secondsRow_;
    ValueRow* millisRow_;
    QLineEdit* input_;
    Chip* millisChip_;
    ResultPanel* timestampResult_;
    Chip* dateChip_;
    Chip* timeChip_;
    ResultPanel* dateResult_;
    QDate date_;
    QTime time_;
};
