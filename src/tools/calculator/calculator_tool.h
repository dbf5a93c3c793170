#pragma once
#include "logic/calculator/calculator_tool.h"
#include <QList>
#include <QString>
#include <QWidget>

class QBoxLayout;
class QGridLayout;
class QLabel;
class QPushButton;
class SegmentedChoice;

// The keypad calculator: keys (or the keyboard) build an expression, "="
// evaluates it and leaves it in place for further editing. The scientific
// keys (functions, powers, constants and the DEG/RAD switch) stand beside
// the basic keypad from Dimensions::kToolTwoPaneWidth on; narrower, the
// "科学" key shows them above it.
class CalculatorTool : public QWidget {
    Q_OBJECT
public:
    explicit CalculatorTool(QWidget* parent = nullptr);
    QString expression() const { return expression_; }
    QString result() const { return result_; }
    calculator_tool::AngleUnit angleUnit() const;
    // One key as labelled on the keypad: "7", "×", "C", "⌫", "=", "sin",
    // "x²", "1/x", ... A text that is no key's label is appended as it is.
    void press(const QString& key);
    // True while the scientific keys stand beside the basic ones.
    bool isWide() const { return wide_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void refresh();
    void fitResultHeight();
    void arrange(bool wide);
    QString expression_;
    QString result_ = QStringLiteral("0");
    QLabel* expressionLabel_;
    QLabel* angleLabel_;
    QLabel* resultLabel_;
    QWidget* content_;
    QBoxLayout* pads_;
    QWidget* sciPad_;
    QGridLayout* sciGrid_;
    QList<QWidget*> sciCells_;  // in reading order; the angle switch last
    SegmentedChoice* angleChoice_;
    QGridLayout* basicGrid_;
    QPushButton* sciToggle_;
    QPushButton* equals_;
    bool wide_ = false;
};
