#pragma once
#include <QLineEdit>
#include <optional>

class GlyphLabel;

// A line edit for one number, with an optional range and number of decimals.
// It accepts "-12", "3.5", ".5" and full-width digits typed by a Chinese input
// method; exponents only when the decimals are not limited. value() is the
// number when the text is a valid one in range, and nothing otherwise (also
// for an empty field, which is no error). "1." counts as 1.
//
// Errors show as the style sheet's error state (property error = true) with
// an error glyph at the end and the message as tooltip: at once for text that
// cannot become a number, and for an unfinished number ("-", ".") or one out
// of range when editing finishes, so typing "170" into a field for 50..250
// does not flash red on the way. Up and Down step the value by step().
class NumberField : public QLineEdit {
    Q_OBJECT
public:
    explicit NumberField(QWidget* parent = nullptr);

    void setRange(double minimum, double maximum);
    // One bound alone ("不小于 0").
    void setMinimum(double minimum);
    void setMaximum(double maximum);
    void clearRange();
    std::optional<double> minimum() const { return min_; }
    std::optional<double> maximum() const { return max_; }
    // Digits allowed after the point: 0 for whole numbers, -1 (default) for any.
    void setDecimals(int decimals);
    int decimals() const { return decimals_; }
    void setStep(double step) { step_ = step; }
    double step() const { return step_; }

    std::optional<double> value() const { return value_; }
    // The text as a number parser reads it: trimmed, full-width digits and
    // signs as typed by a Chinese input method turned into ASCII. Screens that
    // hand the text to a kernel use this, so "１７０" counts as 170 there too.
    QString numberText() const;
    // Writes the number with the field's decimals (clamped to the range).
    void setValue(double value);

    // The message for the current text ("" when it is a number in range or
    // empty), whether or not it is shown yet.
    QString errorText() const { return error_; }
    // True while the error state is shown.
    bool hasError() const { return shown_; }

signals:
    // The parsed value changed (nothing while empty or wrong).
    void valueChanged(std::optional<double> value);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    enum class Check { Empty, Ok, Unfinished, Invalid, OutOfRange };
    Check evaluate(const QString& text, double* number, QString* message) const;
    QString formatNumber(double v) const;
    void revalidate(bool finishing);
    void showError(bool on);
    void placeGlyph();

    std::optional<double> min_, max_;
    int decimals_ = -1;
    double step_ = 1;
    std::optional<double> value_;
    QString error_;
    bool shown_ = false;
    GlyphLabel* glyph_;
};
