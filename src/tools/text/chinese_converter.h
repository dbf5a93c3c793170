#pragma once
#include <QWidget>

class QPlainTextEdit;
class QPushButton;
class ResultPanel;
class SpinnerButton;
class WorkerRunner;

// Simplified <-> traditional Chinese from the built-in table, converted in a
// background job.
class ChineseConverterTool : public QWidget {
    Q_OBJECT
public:
    explicit ChineseConverterTool(QWidget* parent = nullptr);
    QString output() const { return output_; }

private:
    void convert(bool toTraditional);
    void setOutput(const QString& text);

    QPlainTextEdit* editor_;
    SpinnerButton* toTraditional_;
    QPushButton* toSimplified_;
    ResultPanel* result_;
    WorkerRunner* runner_;
    QString output_;
};
