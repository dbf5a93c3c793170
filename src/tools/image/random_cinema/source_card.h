#pragma once
#include "tools/image/random_cinema/cinema_tile.h"
#include <QImage>

class QNetworkAccessManager;
struct MediaSubcategory;

namespace cinemaui {

// A source: its thumbnail cropped to fill (an image icon when it fails, a play
// icon when there is none), the name and the description on one line each.
class SourceCard : public Tile {
public:
    SourceCard(const MediaSubcategory& source, QNetworkAccessManager* net, QWidget* parent);

protected:
    void paintFace(QPainter& p, const QRectF& rect) override;

private:
    enum class Thumb { none, loading, loaded, failed };

    void load(QNetworkAccessManager* net, const QString& url);
    void fail();

    QString name_;
    QString description_;
    Thumb state_ = Thumb::none;
    QImage image_;
};

}  // namespace cinemaui
