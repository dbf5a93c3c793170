/*
 * Builds network requests for the screen's media with the shared transfer timeout, and decodes
 * downloaded bytes into images no larger than a given side.
 */
#include "tools/image/random_cinema/cinema_common.h"
#include "logic/imaging/image_kernel.h"
#include <QUrl>
#include <algorithm>

namespace cinemaui {

QNetworkRequest mediaRequest(const QString& url)
{
    QNetworkRequest request{QUrl(url)};
    request.setTransferTimeout(kTransferTimeoutMs);
    return request;
}

QImage decodeForDisplay(const QByteArray& bytes, int maxSide)
{
    imaging::Decoded decoded = imaging::decode(bytes);
    if (!decoded) return {};
    QImage image = std::move(decoded.image);
    // A 6000x3000 picture with maxSide 4096 becomes 4096x2048; pictures already within the side
    // come back unscaled.
    if (std::max(image.width(), image.height()) > maxSide)
        image = image.scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

}  // namespace cinemaui
