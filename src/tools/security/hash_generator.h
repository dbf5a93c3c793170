#pragma once
#include "logic/security/hash_generator.h"
#include <QWidget>
#include <optional>

class QAction;
class QLabel;
class QMimeData;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class DropZone;
class ValueRow;
class WorkerRunner;
class TintedNote;

// Five checksums (MD5, CRC-32, SHA-1, SHA-256, SHA-512) of a typed text or of
// a file, and a check of a pasted hash value against all ten results. Files are
// streamed in a background job with progress and can be cancelled.
class HashGeneratorTool : public QWidget {
    Q_OBJECT
public:
    explicit HashGeneratorTool(QWidget* parent = nullptr);
    ~HashGeneratorTool() override;

    // Chooses a file as the picker or a drop would (name, path and size are
    // read now; the file is read only by "生成哈希").
    void chooseFile(const QString& path);
    std::optional<bool> verdict() const { return verdict_; }
    bool isHashingFile() const;

protected:
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    QWidget* buildTextTab();
    QWidget* buildFileTab();
    QWidget* buildVerify();
    void generateTextHash();
    void clearTextHash();
    void pickFile();
    void generateFileHash();
    void cancelFileHash();
    void clearFileHash();
    void checkVerify();
    void setTextResults(const hash_generator::Digests& d);
    void setFileResults(const hash_generator::Digests& d);
    void refreshFileTab();
    void refreshVerify();
    static QString localFileOf(const QMimeData* mime);

    QTabWidget* tabs_;
    // Text tab
    QPlainTextEdit* textInput_;
    ValueRow* textRows_[hash_generator::kAlgorithmCount];
    WorkerRunner* textRunner_;
    hash_generator::Digests textDigests_;
    // File tab
    QStackedWidget* fileStack_;
    DropZone* dropZone_;
    QPushButton* pickButton_;
    QPushButton* fileHashButton_;
    QToolButton* fileClearButton_;
    QLabel* fileName_;
    QLabel* filePath_;
    QLabel* fileSize_;
    QWidget* progressBox_;
    QProgressBar* progress_;
    QLabel* progressText_;
    QPushButton* cancelButton_;
    QWidget* fileRowsBox_;
    ValueRow* fileRows_[hash_generator::kAlgorithmCount];
    WorkerRunner* fileRunner_;
    hash_generator::Digests fileDigests_;
    QString path_;
    // Verify section (shared by both tabs)
    QWidget* verifyBox_;
    QLineEdit* verifyInput_;
    QAction* verdictIcon_;
    TintedNote* banner_;
    std::optional<bool> verdict_;
};
