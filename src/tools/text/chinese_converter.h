#pragma once
#include "logic/text/chinese_converter.h"
#include <QWidget>

class QPlainTextEdit;
class QPushButton;
class ResultPanel;
class SpinnerButton;
class WorkerRunner;

// Chinese script conversion (to traditional, to simplified, to the Taiwan or
// Hong Kong standard), converted in a background job.
class ChineseConverterTool : public QWidget {
    Q_OBJECT
public:
    explicit ChineseConverterTool(QWidget* parent = nullptr);
    QString output() const { return output_; }

private:
    void convert(chinese_converter::Direction direction);
    void setOutput(const QString& text);

    QPlainTextEdit* editor_;
    SpinnerButton* toTraditional_;
    QPushButton* toSimplified_;
    QPushButton* toTaiwan_;
    QPushButton* toHongKong_;
    ResultPanel* result_;
    WorkerRunner* runner_;
    QString output_;
};
