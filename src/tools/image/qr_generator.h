#pragma once
#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class WorkerRunner;
namespace qr_code {
struct Matrix;
}
class TintedNote;
class QrPainter;
class QrSwatchRow;

// Turns a text into a QR code as the user types, with a choice of error
// correction, version and colours; draws it and copies it as block text.
class QrGeneratorTool : public QWidget {
    Q_OBJECT
public:
    explicit QrGeneratorTool(QWidget* parent = nullptr);
    ~QrGeneratorTool() override;

    // The code shown now (nothing while empty or failed).
    const qr_code::Matrix* matrix() const { return matrix_.get(); }
    QString errorText() const;

private:
    void generate();
    void show(std::shared_ptr<const qr_code::Matrix> matrix, const QString& error);
    void copyAsText();

    QPlainTextEdit* text_;
    QComboBox* level_;
    QComboBox* version_;
    QrSwatchRow* foreground_;
    QrSwatchRow* background_;
    TintedNote* error_;
    QWidget* preview_;
    QLabel* previewTitle_;
    QPushButton* copyButton_;
    QrPainter* painter_;
    WorkerRunner* runner_;
    std::shared_ptr<const qr_code::Matrix> matrix_;
};
