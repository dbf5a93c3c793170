#pragma once
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class SpinnerButton;
class TintedNote;
class WorkerRunner;

// Packs a text into a printable token (GZip, encrypted with the optional
// password, Base64) and back, in a background job: deriving the key takes a
// noticeable moment, shown by a spinner on the pressed button. The old XOR
// format still unpacks, and packs only when its box is ticked; either way a
// note says that such a token is not protected.
class ArchiveTool : public QWidget {
    Q_OBJECT
public:
    explicit ArchiveTool(QWidget* parent = nullptr);
    QString output() const { return output_; }
    // The note under the buttons ("旧格式，未加密保护"), empty when hidden.
    QString note() const;
    bool lastWasPack() const { return lastWasPack_; }

private:
    void start(bool pack);
    void clearAll();
    void fillInput();
    void setOutput(const QString& full, const QString& preview, bool error);
    void setLegacyNote(bool shown);

    QPlainTextEdit* input_;
    QLineEdit* password_;
    QCheckBox* legacyXor_;
    SpinnerButton* packButton_;
    SpinnerButton* unpackButton_;
    TintedNote* legacyNote_;
    QWidget* resultBox_;
    QLabel* caption_;
    QPlainTextEdit* outputView_;
    WorkerRunner* runner_;
    QString output_;
    bool error_ = false;
    bool lastWasPack_ = false;
};
