#pragma once
#include "logic/imaging/image_kernel.h"
#include <QImage>
#include <QWidget>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class NumberField;
class WorkerRunner;
class ImagePreview;
class TintedNote;

// Loads one image, resizes it, crops it by coordinates or centred to a ratio,
// shows a preview and the file's facts with digests of the current PNG bytes,
// and saves the result as PNG, JPEG or BMP. Decoding, resampling, encoding and
// hashing run in the worker.
class ImageProcessorTool : public QWidget {
    Q_OBJECT
public:
    explicit ImageProcessorTool(QWidget* parent = nullptr);
    ~ImageProcessorTool() override;

    // Loads a file as "选择图片" does after the picker.
    void openFile(const QString& path);
    // Saves to `path` as "另存为" does after the dialog.
    void saveTo(const QString& path);
    // Replaceable dialogs (tests): the chosen path or "" when cancelled.
    std::function<QString(QWidget*)> openDialog;
    std::function<QString(QWidget*, const QString& suggested, const QString& extension)> saveDialog;

    const QImage& workingImage() const { return working_; }
    const QByteArray& currentBytes() const { return png_; }
    const imaging::ImageMeta& meta() const { return meta_; }
    QString errorText() const { return error_; }

protected:
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    struct Edit;
    QWidget* buildPlaceholder();
    QWidget* buildContent();
    QWidget* buildEditCard(QWidget* parent);
    QWidget* buildInfoCard(QWidget* parent);
    void pick();
    void applyLoaded(imaging::Loaded loaded);
    void syncHeight();
    void syncWidth();
    void applyResize();
    void applyCrop();
    void applyAspectCrop();
    void formatChosen(int index);
    void saveAs();
    void resetToOriginal();
    void openInSystem();
    void runEdit(std::function<QImage(const QImage&)> edit, bool resetResizeFields);
    void setError(const QString& error);
    void refreshView();
    void showMeta();

    WorkerRunner* runner_;
    QStackedWidget* stack_;
    QLabel* placeholderError_;
    ImagePreview* preview_;
    NumberField* resizeWidth_;
    NumberField* resizeHeight_;
    QCheckBox* keepRatio_;
    QButtonGroup* aspect_;
    NumberField* cropX_;
    NumberField* cropY_;
    NumberField* cropWidth_;
    NumberField* cropHeight_;
    QComboBox* format_;
    QLabel* infoValues_[9] = {};
    TintedNote* errorCard_;
    QList<QPushButton*> actions_;

    QString source_;
    QImage working_;
    QByteArray png_;
    imaging::ImageMeta meta_;
    imaging::OutputFormat outputFormat_ = imaging::OutputFormat::Png;
    QString error_;
};
