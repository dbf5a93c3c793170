#pragma once
#include <QStringList>
#include <QWidget>

class HoverFade;

// "12.3 MB" style size text (1024-based, one decimal above a kilobyte).
QString fileSizeText(qint64 bytes);

// A dashed rounded area that takes one file: the user drops it there or
// clicks (or presses Enter or Space) to pick it with the file dialog. It then
// shows the file's name and size. A folder ("不支持文件夹，请选择文件"),
// several files at once ("一次只能选择一个文件"), a file that is not local or
// no longer exists, or one the name filters do not allow is refused with the
// reason written in the zone in the error colour; the earlier choice stays.
class DropZone : public QWidget {
    Q_OBJECT
public:
    explicit DropZone(QWidget* parent = nullptr);

    // File dialog filters such as "图片 (*.png *.jpg)"; a dropped file must
    // match one of their patterns. Empty (default) takes any file.
    void setNameFilters(const QStringList& filters);
    QStringList nameFilters() const { return filters_; }
    // The main line while no file is chosen (default "拖放文件到这里，或点击选择文件").
    void setPrompt(const QString& prompt);

    // Takes a file as if it had been dropped; false (and the reason shown)
    // when it is refused.
    bool chooseFile(const QString& path);
    // Forgets the chosen file and any error.
    void clear();
    QString filePath() const { return path_; }
    QString errorText() const { return error_; }
    // The size line shown for the chosen file ("" without one).
    QString sizeText() const { return sizeText_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void fileChosen(const QString& path);

protected:
    void paintEvent(QPaintEvent*) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    void pick();
    void refuse(const QString& reason);
    bool allowedByFilters(const QString& fileName) const;

    QStringList filters_;
    QString prompt_;
    QString path_;
    QString sizeText_;
    QString error_;
    HoverFade* hover_;
    bool dragging_ = false;
};
