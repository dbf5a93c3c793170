/*
 * Shows one picture in one of three states on a stacked layout: index 0 is loading, with a
 * progress ring or a spinner; index 1 is the zoomable image; index 2 is the failure text.
 * showLoading clears the image and returns to loading with an unknown size, setProgress then picks
 * the ring or the spinner on each update, and showImage or showFailed switch to their page and
 * stop the spinner.
 */
#include "tools/image/random_cinema/cinema_picture.h"
#include "tools/image/random_cinema/progress_ring.h"
#include "tools/image/random_cinema/zoom_image.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/Glyph.h"
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace cinemaui {

CinemaPicture::CinemaPicture(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picture"));
    stack_ = new QStackedLayout(this);
    auto* loading = new QWidget(this);
    auto* lv = new QVBoxLayout(loading);
    lv->addStretch(1);
    ring_ = new ProgressRing(loading);
    ring_->setObjectName(QStringLiteral("pictureProgress"));
    spinner_ = new BusySpinner(40, loading);
    lv->addWidget(ring_, 0, Qt::AlignCenter);
    lv->addWidget(spinner_, 0, Qt::AlignCenter);
    lv->addStretch(1);
    image_ = new ZoomImage(this);
    auto* failed = new QWidget(this);
    auto* fv = new QVBoxLayout(failed);
    fv->setSpacing(12);
    fv->addStretch(1);
    fv->addWidget(new GlyphLabel(QStringLiteral("broken_image"), 64, Tone::outline, failed), 0, Qt::AlignHCenter);
    auto* text = new QLabel(QStringLiteral("图片加载失败"), failed);
    text->setObjectName(QStringLiteral("pictureFailed"));
    text->setProperty("textStyle", QStringLiteral("secondary"));
    fv->addWidget(text, 0, Qt::AlignHCenter);
    fv->addStretch(1);
    // The order of adding fixes the indices 0, 1 and 2 that showLoading, showImage and showFailed
    // select.
    stack_->addWidget(loading);
    stack_->addWidget(image_);
    stack_->addWidget(failed);
}

void CinemaPicture::showLoading()
{
    image_->clear();
    setProgress(0, -1);
    stack_->setCurrentIndex(0);
}

void CinemaPicture::setProgress(qint64 received, qint64 total)
{
    // A total of 0 or -1 means the size is unknown, so the spinner runs instead of the ring; 512
    // of 2048 bytes shows the ring at 25%.
    const bool known = total > 0;
    ring_->setVisible(known);
    spinner_->setVisible(!known);
    spinner_->setRunning(!known);
    if (known) ring_->setFraction(double(received) / double(total));
}

void CinemaPicture::showImage(const QImage& image)
{
    spinner_->setRunning(false);
    image_->setImage(image);
    stack_->setCurrentIndex(1);
}

void CinemaPicture::showFailed()
{
    spinner_->setRunning(false);
    image_->clear();
    stack_->setCurrentIndex(2);
}

}  // namespace cinemaui
