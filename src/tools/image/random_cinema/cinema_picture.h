#pragma once
#include <QWidget>

class BusySpinner;
class QStackedLayout;

namespace cinemaui {

class ProgressRing;
class ZoomImage;

// The picture of the viewer: a loading ring (the fraction once the size is
// known), the picture with pan and zoom, or "图片加载失败".
class CinemaPicture : public QWidget {
public:
    explicit CinemaPicture(QWidget* parent);

    void showLoading();
    void setProgress(qint64 received, qint64 total);
    void showImage(const QImage& image);
    void showFailed();

private:
    QStackedLayout* stack_;
    ProgressRing* ring_;
    BusySpinner* spinner_;
    ZoomImage* image_;
};

}  // namespace cinemaui
