#pragma once
#include <QWidget>

class QLabel;
class QLineEdit;
class SegmentedChoice;
class ValueRow;

// The number base converter: a whole number typed in base 2, 8, 10 or 16,
// shown in all four bases at every keystroke.
class NumberBaseTool : public QWidget {
    Q_OBJECT
public:
    explicit NumberBaseTool(QWidget* parent = nullptr);
    int inputBase() const { return base_; }

private:
    void convert();
    int base_ = 10;
    SegmentedChoice* baseChoice_;
    QLineEdit* input_;
    QLabel* error_;
    ValueRow* rows_[4];
};
