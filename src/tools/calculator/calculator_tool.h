#pragma once
#include <QString>
#include <QWidget>

class QLabel;

// The keypad calculator: keys (or the keyboard) build an expression, "="
// evaluates it and leaves it in place for further editing.
class CalculatorTool : public QWidget {
    Q_OBJECT
public:
    explicit CalculatorTool(QWidget* parent = nullptr);
    QString expression() const { return expression_; }
    QString result() const { return result_; }
    // One key as on the keypad: "7", "×", "C", "⌫", "=", ...
    void press(const QString& key);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void refresh();
    QString expression_;
    QString result_ = QStringLiteral("0");
    QLabel* expressionLabel_;
    QLabel* resultLabel_;
};
