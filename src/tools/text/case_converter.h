#pragma once
#include <QWidget>

class QPlainTextEdit;
class ResultPanel;

// Rewrites the input in one of five cases (upper, lower, capitalised, camel,
// snake) at the press of its button.
class CaseConverterTool : public QWidget {
    Q_OBJECT
public:
    explicit CaseConverterTool(QWidget* parent = nullptr);
    QString output() const { return output_; }

private:
    QPlainTextEdit* editor_;
    ResultPanel* result_;
    QString output_;
};
