#pragma once
#include <QWidget>

class NumberField;
class QLabel;
class Pill;

// Body-mass index from height and weight, recomputed at every keystroke, with
// the Chinese adult ranges.
class BmiCalculatorTool : public QWidget {
    Q_OBJECT
public:
    explicit BmiCalculatorTool(QWidget* parent = nullptr);

private:
    void calculate();
    NumberField* height_;
    NumberField* weight_;
    QWidget* resultCard_;
    QLabel* value_;
    Pill* category_;
};
