#pragma once
#include <QString>
#include <QWidget>

class QButtonGroup;
class QComboBox;
class QLabel;
class NumberField;

// The unit converter: a quantity, a source and a target unit and a value; the
// result follows every change of the value or the units.
class UnitConverterTool : public QWidget {
    Q_OBJECT
public:
    explicit UnitConverterTool(QWidget* parent = nullptr);
    QString category() const { return category_; }
    QString result() const { return result_; }

private:
    void selectCategory(const QString& name);
    void fillUnits(const QString& from, const QString& to);
    void convert();
    void swap();
    void showResult();

    QString category_;
    QString result_;
    QButtonGroup* chips_;
    QComboBox* from_;
    QComboBox* to_;
    NumberField* input_;
    QWidget* resultCard_;
    QLabel* resultLabel_;
};
