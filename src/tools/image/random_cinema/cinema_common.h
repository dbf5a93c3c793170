#pragma once
// What the pieces of the random cinema screen share: sizes, caps and the
// request and decoding of its pictures.
#include <QImage>
#include <QNetworkRequest>
#include <QString>

class QByteArray;

namespace cinemaui {

// Replies larger than this (pictures, thumbnails) are not read to the end.
constexpr qint64 kMaxPictureBytes = 64ll * 1024 * 1024;
constexpr qint64 kMaxThumbnailBytes = 8ll * 1024 * 1024;
// Time without any bytes after which a picture or download gives up.
constexpr int kTransferTimeoutMs = 30000;
// The picture is shown from a copy at most this long on its longer side.
constexpr int kMaxShownSide = 4096;
constexpr int kThumbnailSide = 480;
constexpr int kCategoryTileMax = 220;
constexpr double kCategoryRatio = 1.4;
constexpr int kSourceTileMax = 200;
constexpr double kSourceRatio = 0.85;
constexpr int kGap = 16;

QNetworkRequest mediaRequest(const QString& url);

// A picture decoded with the image workshop's caps, scaled down for display.
QImage decodeForDisplay(const QByteArray& bytes, int maxSide);

}  // namespace cinemaui
