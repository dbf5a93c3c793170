#pragma once
#include <QDate>
#include <QTime>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

// The frame of the single-column calculator screens: a vertically scrolling
// page whose content is a column centred at most `maxWidth` wide, padded like
// every tool screen (narrower padding on narrow windows).
class FormColumn : public QWidget {
    Q_OBJECT
public:
    explicit FormColumn(QWidget* parent, int maxWidth = 720);
    // Makes a new form column the whole body of `screen` (which has no layout yet).
    static FormColumn* fill(QWidget* screen, int maxWidth = 720);
    QVBoxLayout* column() const { return column_; }
    QWidget* content() const { return content_; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QWidget* content_;
    QVBoxLayout* column_;
};

// A section heading inside a form column.
QLabel* makeSectionTitle(const QString& text, QWidget* parent);

// Date and time pickers: the chosen value, or nothing when cancelled. Screens
// take them as replaceable functions so tests need no dialog.
using DatePicker = std::function<std::optional<QDate>(QWidget* parent, QDate current, QDate minimum, QDate maximum)>;
using TimePicker = std::function<std::optional<QTime>(QWidget* parent, QTime current)>;
std::optional<QDate> pickDateDialog(QWidget* parent, QDate current, QDate minimum, QDate maximum);
std::optional<QTime> pickTimeDialog(QWidget* parent, QTime current);
