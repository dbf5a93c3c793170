#pragma once
#include <QWidget>

class QLabel;
class QSlider;

// A labelled slider with its value written at the end ("75 %", "1.5 倍").
// Whole numbers by default; setRange with a step such as 0.1 gives decimals
// (the value is always a multiple of the step from the minimum). The arrow
// keys move by one step, Page Up and Page Down by a tenth of the range.
class SliderRow : public QWidget {
    Q_OBJECT
public:
    explicit SliderRow(const QString& label, QWidget* parent = nullptr);

    void setRange(double minimum, double maximum, double step = 1);
    double minimum() const { return min_; }
    double maximum() const { return max_; }
    double step() const { return step_; }
    // Snapped to the nearest step and clamped to the range.
    void setValue(double value);
    double value() const;
    // Text after the number, e.g. " px" or " %".
    void setSuffix(const QString& suffix);
    // The value as shown at the end of the row.
    QString valueText() const;
    void setLabelWidth(int width);
    QSlider* slider() const { return slider_; }

signals:
    void valueChanged(double value);

private:
    void refreshText();
    int decimals() const;
    QLabel* label_;
    QSlider* slider_;
    QLabel* value_;
    double min_ = 0;
    double max_ = 100;
    double step_ = 1;
    QString suffix_;
};
