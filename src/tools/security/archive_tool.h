#pragma once
#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class SpinnerButton;
class WorkerRunner;

// Packs a text into a printable token (GZip, XOR with the optional password,
// Base64) and back, in a background job.
class ArchiveTool : public QWidget {
    Q_OBJECT
public:
    explicit ArchiveTool(QWidget* parent = nullptr);
    QString output() const { return output_; }
    bool lastWasPack() const { return lastWasPack_; }

private:
    void start(bool pack);
    void clearAll();
    void fillInput();
    void setOutput(const QString& full, const QString& preview, bool error);

    QPlainTextEdit* input_;
    QLineEdit* password_;
    SpinnerButton* packButton_;
    QPushButton* unpackButton_;
    QWidget* resultBox_;
    QLabel* caption_;
    QPlainTextEdit* outputView_;
    WorkerRunner* runner_;
    QString output_;
    bool error_ = false;
    bool lastWasPack_ = false;
};
