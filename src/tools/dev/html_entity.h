#pragma once
#include <QWidget>

class QPlainTextEdit;
class ResultPanel;
class WorkerRunner;

// Characters to and from HTML entities. The result can be put back into the
// input to convert it again.
class HtmlEntityTool : public QWidget {
    Q_OBJECT
public:
    explicit HtmlEntityTool(QWidget* parent = nullptr);
    QString output() const;

private:
    void start(bool decode);
    void showOutput(const QString& text);

    QPlainTextEdit* input_;
    ResultPanel* result_;
    WorkerRunner* runner_;
    QString output_;
};
