#pragma once
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class ResultPanel;
class SegmentedChoice;
class SpinnerButton;
class WorkerRunner;
namespace codecui {
class Badge;
}

// Shrinks HTML, CSS or JavaScript by removing comments and needless white
// space; shows how many characters were saved.
class HtmlMinifierTool : public QWidget {
    Q_OBJECT
public:
    explicit HtmlMinifierTool(QWidget* parent = nullptr);
    QString output() const { return output_; }
    qsizetype saved() const { return saved_; }

private:
    void minify();
    void show(const QString& output, qsizetype saved);

    SegmentedChoice* mode_;
    QPlainTextEdit* input_;
    SpinnerButton* button_;
    ResultPanel* result_;
    codecui::Badge* badge_;
    WorkerRunner* runner_;
    QString output_;
    qsizetype saved_ = 0;
};
