#pragma once
#include <QImage>
#include <QWidget>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QTabWidget;
class SpinnerButton;
class WorkerRunner;
class QrScanArea;
class QrResultBlock;

// Reads the text of a QR code from a picked or dropped picture (decoded in the
// worker), or takes a pasted code text, and shows it with a guess of its kind.
class QrcodeScannerTool : public QWidget {
    Q_OBJECT
public:
    explicit QrcodeScannerTool(QWidget* parent = nullptr);
    ~QrcodeScannerTool() override;

    // Scans a file as picking it does.
    void scanFile(const QString& path);
    // Replaceable file picker (tests): the chosen path or "" when cancelled.
    std::function<QString(QWidget*)> openDialog;

    QString resultText() const { return result_; }
    QString contentType() const { return type_; }
    bool hasPicture() const;
    bool isScanning() const;

private:
    QWidget* buildImageTab();
    QWidget* buildTextTab();
    void pickAndScan();
    void parseFromText();
    void setResult(const QString& text);
    void refresh();

    QTabWidget* tabs_;
    QrScanArea* area_;
    SpinnerButton* scanButton_;
    QPlainTextEdit* input_;
    QrResultBlock* imageResult_;
    QrResultBlock* textResult_;
    WorkerRunner* runner_;
    QString result_;
    QString type_;
};
