#pragma once
#include <QWidget>
#include <cstddef>

class QPlainTextEdit;
class QPushButton;
class QToolButton;
class ResultArea;
class WorkerRunner;
class SpinnerButton;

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
    ResultArea* resultArea() const { return result_; }
    QPushButton* formatButton() const;
    QPushButton* compressButton() const { return compressButton_; }
    QPushButton* validateButton() const { return validateButton_; }
    QToolButton* copyButton() const { return copyButton_; }
    QToolButton* clearButton() const { return clearButton_; }
    QString output() const { return output_; }
    bool isError() const { return error_; }
    bool isBusy() const { return busy_; }

    // What the result area shows of a result: all of it, or for a very large
    // result its beginning (long lines cut) and a note that copying gives all.
    static QString previewOf(const QString& text);

private:
    enum class Operation { Format, Compress, Validate };
    void format();
    void compress();
    void validate();
    void start(Operation operation);
    void copyResult();
    void clear();
    void setOutput(const QString& text, bool error);
    void setBusy(bool busy);
    void updateControls();

    QPlainTextEdit* input_;
    ResultArea* result_;
    SpinnerButton* formatButton_;
    QPushButton* compressButton_;
    QPushButton* validateButton_;
    QToolButton* copyButton_;
    QToolButton* clearButton_;
    WorkerRunner* runner_;
    QString output_;
    bool error_ = false;
    bool busy_ = false;
};
