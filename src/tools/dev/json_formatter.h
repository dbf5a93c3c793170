#pragma once
#include <QWidget>
#include <cstddef>

class QPlainTextEdit;
class QPushButton;
class QToolButton;
class ResultPanel;
class SpinnerButton;
class WorkerRunner;

// The JSON formatter screen: the user pastes a document and pretty-prints,
// compresses or validates it. Parsing and printing run in a background worker;
// the screen only checks the input is not blank and hands it over.
class JsonFormatterTool : public QWidget {
    Q_OBJECT
public:
    explicit JsonFormatterTool(QWidget* parent = nullptr);

    // Results larger than this (UTF-8 bytes) fail with a message instead of
    // filling the result area.
    static constexpr std::size_t kMaxOutputBytes = std::size_t(64) << 20;

    QPlainTextEdit* inputEditor() const { return input_; }
    ResultPanel* resultArea() const { return result_; }
    QPushButton* formatButton() const;
    QPushButton* compressButton() const;
    QPushButton* validateButton() const;
    QToolButton* copyButton() const;
    QToolButton* clearButton() const;
    QString output() const;
    bool isError() const;
    bool isBusy() const;

private:
    enum class Operation { Format, Compress, Validate };
    void start(Operation operation);

    QPlainTextEdit* input_;
    ResultPanel* result_;
    SpinnerButton* formatButton_;
    SpinnerButton* compressButton_;
    SpinnerButton* validateButton_;
    WorkerRunner* runner_;
};
