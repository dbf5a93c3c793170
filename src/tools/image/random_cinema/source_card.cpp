/*
 * Shows one source as a card: a thumbnail cropped to fill the upper part, then the name and an
 * optional description below it. The constructor decides from the thumbnail address whether there
 * is nothing to fetch, nothing usable, or a download to start. load fetches the bytes through the
 * shared network client and decodes them on a worker. Each step that changes the state of the
 * thumbnail repaints the card, and paintFace draws whichever state it holds.
 */
#include "tools/image/random_cinema/source_card.h"
#include "class/MediaTypes.h"
#include "core/AppTheme.h"
#include "core/Icons.h"
#include "logic/image/random_cinema.h"
#include "tools/image/random_cinema/cinema_common.h"
#include "ui/kit/WorkerRunner.h"
#include "ui/kit/ToolTips.h"
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace cinemaui {

SourceCard::SourceCard(const MediaSubcategory& source, QNetworkAccessManager* net, QWidget* parent)
    : Tile(parent), name_(source.name), description_(source.description)
{
    // The tooltip gives the description under the name, or just the name when there is no
    // description.
    setAccessibleName(name_);
    setToolTip(plainToolTip(description_.isEmpty() ? name_ : name_ + u'\n' + description_));
    // Only a web address is fetched: an empty address gets the play icon, and any other address
    // fails at once with the image icon and makes no request.
    if (source.thumbnailUrl.isEmpty()) {
        state_ = Thumb::none;
    } else if (!random_cinema::isWebAddress(source.thumbnailUrl)) {
        state_ = Thumb::failed;
    } else {
        state_ = Thumb::loading;
        load(net, source.thumbnailUrl);
    }
}

void SourceCard::paintFace(QPainter& p, const QRectF& rect)
{
    const AppTheme& t = AppThemes::current();
    paintCard(p, rect, hoverProgress());
    // The text area is fixed, so the thumbnail takes whatever height is left, never below zero.
    const qreal textArea = 58;  // the same for every tile, so the pictures line up
    const QRectF thumb(rect.left(), rect.top(), rect.width(), std::max(0.0, rect.height() - textArea));
    QPainterPath clip;
    // The card's rounded outline is clipped, then narrowed to the thumbnail rectangle, so the
    // picture keeps the card's top corners and stops at the text area.
    clip.addRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), t.cardRadius, t.cardRadius);
    p.save();
    p.setClipPath(clip);
    p.setClipRect(thumb, Qt::IntersectClip);
    if (state_ == Thumb::loaded) {
        // Scaling by expanding covers the whole thumbnail and centres the picture, so the overflow
        // on one axis is cut off by the clip.
        const QSizeF size = QSizeF(image_.size()).scaled(thumb.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(thumb.center().x() - size.width() / 2, thumb.center().y() - size.height() / 2, size.width(),
                            size.height());
        p.drawImage(target, image_);
    } else {
        p.fillRect(thumb, t.surfaceContainerHigh);
        // While loading, only the plain fill shows; the icon is 40% of the thumbnail height, at
        // most 48 px.
        if (state_ != Thumb::loading) {
            const QString glyph = state_ == Thumb::none ? QStringLiteral("play_circle_outline") : QStringLiteral("image");
            p.setPen(state_ == Thumb::none ? t.primary : t.outline);
            p.setFont(Icons::font(int(std::min(48.0, thumb.height() * 0.4))));
            p.drawText(thumb, Qt::AlignCenter, Icons::glyph(glyph));
        }
    }
    p.restore();

    QFont nameFont = font();
    nameFont.setPixelSize(14);
    nameFont.setWeight(QFont::Medium);
    // The name box sits 10 px under the thumbnail with 10 px side margins; the description line
    // sits 2 px below it, and both are elided on the right.
    const QRectF nameBox(rect.left() + 10, thumb.bottom() + 10, rect.width() - 20, 20);
    p.setFont(nameFont);
    p.setPen(t.onSurface);
    p.drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(nameFont).elidedText(name_, Qt::ElideRight, int(nameBox.width())));
    if (!description_.isEmpty()) {
        QFont small = font();
        small.setPixelSize(12);
        p.setFont(small);
        p.setPen(t.onSurfaceVariant);
        p.drawText(QRectF(nameBox.left(), nameBox.bottom() + 2, nameBox.width(), 18), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(small).elidedText(description_, Qt::ElideRight, int(nameBox.width())));
    }
}

void SourceCard::load(QNetworkAccessManager* net, const QString& url)
{
    QNetworkReply* reply = net->get(mediaRequest(url));
    // Parenting the reply to the tile also ties its handlers to the tile's lifetime.
    reply->setParent(this);  // a tile that goes away aborts its download
    connect(reply, &QNetworkReply::downloadProgress, this, [reply](qint64 received, qint64 total) {
        // An aborted reply finishes with an error, so an oversized thumbnail ends in the failed
        // state.
        if (received > kMaxThumbnailBytes || total > kMaxThumbnailBytes) reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        // Deletion is deferred because the reply is still read below.
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError) return fail();
        const QByteArray bytes = reply->readAll();
        // Decoded off the UI thread; a tile that goes away drops the result.
        auto* decoder = new WorkerRunner(this);
        decoder->run([bytes] { return decodeForDisplay(bytes, kThumbnailSide); },
                     [this, decoder](const QImage& image) {
                         decoder->deleteLater();
                         image_ = image;
                         state_ = image_.isNull() ? Thumb::failed : Thumb::loaded;
                         update();
                     });
    });
}

void SourceCard::fail()
{
    state_ = Thumb::failed;
    update();
}

}  // namespace cinemaui
