#pragma once
#include <QWidget>
#include <functional>

class ColorSwatch;
class QLabel;
class NumberField;
class QTabWidget;
class Chip;

// Three tabs: a random integer in a range, a random string from chosen
// character classes and a random colour, all from the secure generator.
class RandomGeneratorTool : public QWidget {
    Q_OBJECT
public:
    explicit RandomGeneratorTool(QWidget* parent = nullptr);
    QString numberResult() const { return number_; }
    QString stringResult() const { return string_; }
    QString colorText() const { return colorHex_; }

private:
    void generateNumber();
    void generateString();
    void generateColor();
    QWidget* resultCard(const QString& objectName, QLabel** text, const std::function<QString()>& value);

    QTabWidget* tabs_;
    NumberField* min_;
    NumberField* max_;
    NumberField* length_;
    Chip* upper_;
    Chip* lower_;
    Chip* digits_;
    Chip* symbols_;
    QWidget* numberCard_;
    QLabel* numberLabel_;
    QWidget* stringCard_;
    QLabel* stringLabel_;
    ColorSwatch* swatch_;
    QLabel* hexLabel_;
    QLabel* rgbLabel_;
    QString number_, string_, colorHex_, colorRgb_;
};
