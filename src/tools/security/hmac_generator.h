#pragma once
#include <QWidget>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class WorkerRunner;

// HMAC of a message under a key with MD5, SHA-1, SHA-256 or SHA-512, computed
// in a background job by the button or at once when another algorithm chip is
// chosen. Only the newest request's result is shown, under its own caption.
class HmacGeneratorTool : public QWidget {
    Q_OBJECT
public:
    explicit HmacGeneratorTool(QWidget* parent = nullptr);
    QString algorithm() const { return algorithm_; }
    QString output() const { return output_; }

private:
    void generate();
    void setOutput(const QString& algorithm, const QString& output);

    QLineEdit* key_;
    QPlainTextEdit* message_;
    QButtonGroup* chips_;
    QWidget* resultBox_;
    QLabel* caption_;
    QLabel* outputLabel_;
    QToolButton* copy_;
    WorkerRunner* runner_;
    QString algorithm_ = QStringLiteral("SHA-256");
    QString output_;
};
