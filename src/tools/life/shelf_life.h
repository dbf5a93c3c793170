#pragma once
#include "ui/kit/Pickers.h"
#include <QDate>
#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

class GlyphLabel;
class NumberField;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TintedCard;

// Typical shelf lives of common foods (searchable), and the expiry date of a
// product from its production date and shelf life.
class ShelfLifeTool : public QWidget {
    Q_OBJECT
public:
    explicit ShelfLifeTool(QWidget* parent = nullptr);
    // Replaces the date picker or today's date (tests).
    void setDatePicker(DatePicker picker) { datePicker_ = std::move(picker); }
    void setToday(std::function<QDate()> today);
    std::optional<QDate> producedDate() const { return produced_; }

private:
    QWidget* buildTable();
    QWidget* buildCalculator();
    void filter();
    void pickDate();
    void calculate();

    DatePicker datePicker_ = pickDateDialog;
    std::function<QDate()> today_ = [] { return QDate::currentDate(); };
    QTabWidget* tabs_;
    QLineEdit* search_;
    QLabel* count_;
    QList<QWidget*> foodCards_;
    QPushButton* dateBox_;
    NumberField* amount_;
    QComboBox* unit_;
    TintedCard* resultCard_;
    GlyphLabel* resultIcon_;
    QLabel* headline_;
    QLabel* expiryLine_;
    QLabel* daysLine_;
    std::optional<QDate> produced_;
};
