#include "tools/image/random_cinema/random_cinema.h"
#include "core/Dimensions.h"
#include "core/AppTheme.h"
#include "core/Icons.h"
#include "logic/image/random_cinema.h"
#include "logic/imaging/image_kernel.h"
#include "platform/DisplayWakeLock.h"
#include "platform/MediaEngine.h"
#include "platform/MpvEngine.h"
#include "service/HttpService.h"
#include "service/RemoteConfigService.h"
#include "tools/ToolBuilders.h"
#include "tools/image/media_player/media_common.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/Chip.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/HoverFade.h"
#include "ui/kit/KitPaint.h"
#include "ui/kit/RequestGuard.h"
#include "ui/kit/Snackbar.h"
#include "ui/kit/StateView.h"
#include "ui/kit/Surfaces.h"
#include "ui/kit/WorkerRunner.h"
#include <QDateTime>
#include <QDir>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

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

QString connectFailure() { return QStringLiteral("Exception: 无法连接到媒体源"); }
QString extractFailure() { return QStringLiteral("Exception: 无法从响应中提取媒体链接"); }

QNetworkRequest mediaRequest(const QString& url)
{
    QNetworkRequest request{QUrl(url)};
    request.setTransferTimeout(kTransferTimeoutMs);
    return request;
}

// A picture decoded with the image workshop's caps, scaled down for display.
QImage decodeForDisplay(const QByteArray& bytes, int maxSide)
{
    imaging::Decoded decoded = imaging::decode(bytes);
    if (!decoded) return {};
    QImage image = std::move(decoded.image);
    if (std::max(image.width(), image.height()) > maxSide)
        image = image.scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

// Lays tiles out in as many equal columns as fit `maxTile` wide (gaps
// included), each tile `ratio` times as wide as high.
class TileGridLayout : public QLayout {
public:
    TileGridLayout(QWidget* parent, int maxTile, double ratio) : QLayout(parent), maxTile_(maxTile), ratio_(ratio)
    {
        setContentsMargins(QMargins());
    }
    ~TileGridLayout() override
    {
        while (QLayoutItem* item = takeAt(0)) delete item;
    }
    void addItem(QLayoutItem* item) override { items_ << item; }
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int i) const override { return items_.value(i); }
    QLayoutItem* takeAt(int i) override { return i >= 0 && i < items_.size() ? items_.takeAt(i) : nullptr; }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), true); }
    QSize sizeHint() const override { return {maxTile_ * 3 + kGap * 2, heightForWidth(maxTile_ * 3 + kGap * 2)}; }
    QSize minimumSize() const override { return {120, 0}; }
    void setGeometry(const QRect& rect) override
    {
        QLayout::setGeometry(rect);
        arrange(rect, false);
    }

private:
    int arrange(const QRect& rect, bool measureOnly) const
    {
        if (items_.isEmpty()) return 0;
        const int width = std::max(rect.width(), 1);
        const int columns = std::max(1, int(std::ceil(double(width) / (maxTile_ + kGap))));
        const double tileWidth = std::min<double>(maxTile_, (width - kGap * (columns - 1)) / double(columns));
        const int tileHeight = int(std::round(tileWidth / ratio_));
        const int rows = (int(items_.size()) + columns - 1) / columns;
        if (!measureOnly) {
            for (int i = 0; i < items_.size(); ++i) {
                const int row = i / columns, column = i % columns;
                const int x = rect.x() + int(std::round(column * (tileWidth + kGap)));
                const int y = rect.y() + row * (tileHeight + kGap);
                items_[i]->setGeometry(QRect(x, y, int(tileWidth), tileHeight));
            }
        }
        return rows * tileHeight + (rows - 1) * kGap;
    }

    QList<QLayoutItem*> items_;
    int maxTile_;
    double ratio_;
};

// A clickable tile that grows to 1.03 times while hovered (150 ms).
class Tile : public QWidget {
public:
    explicit Tile(QWidget* parent) : QWidget(parent), hover_(new HoverFade(this, 150))
    {
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
    }
    std::function<void()> onClick;
    qreal hoverProgress() const { return hover_->value(); }

protected:
    // The tile's face inside rect, already scaled for the hover.
    virtual void paintFace(QPainter& p, const QRectF& rect) = 0;

    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& t = AppThemes::current();
        QPainter p(this);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        // Room for the grown tile inside the widget.
        const QRectF cell = QRectF(rect()).adjusted(4, 4, -4, -4);
        const qreal scale = 1.0 + 0.03 * hover_->value();
        p.translate(cell.center());
        p.scale(scale, scale);
        p.translate(-cell.center());
        paintFace(p, cell);
        if (KitPaint::showsFocus(this)) KitPaint::drawFocusRing(p, cell, t.cardRadius, t.primary);
    }
    void enterEvent(QEnterEvent*) override { hover_->setHovered(true); }
    void leaveEvent(QEvent*) override { hover_->setHovered(false); }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onClick) onClick();
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) && onClick) {
            onClick();
            return;
        }
        QWidget::keyPressEvent(e);
    }

    static void paintCard(QPainter& p, const QRectF& rect, qreal hover)
    {
        const AppTheme& t = AppThemes::current();
        p.setPen(QPen(AppThemes::withAlpha(hover > 0 ? t.primary : t.outlineVariant, hover > 0 ? int(60 + 100 * hover) : 140), 1));
        p.setBrush(t.cardColor);
        p.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), t.cardRadius, t.cardRadius);
    }

private:
    HoverFade* hover_;
};

// A category: film icon, name and "n 个源".
class CategoryCard : public Tile {
public:
    CategoryCard(const MediaCategory& category, QWidget* parent)
        : Tile(parent), name_(category.name), count_(QStringLiteral("%1 个源").arg(category.subcategories.size()))
    {
        setAccessibleName(name_);
    }

protected:
    void paintFace(QPainter& p, const QRectF& rect) override
    {
        const AppTheme& t = AppThemes::current();
        paintCard(p, rect, hoverProgress());
        const qreal iconBox = std::min(56.0, rect.height() * 0.36);
        const qreal textHeight = 22 + 4 + 18;
        const qreal top = rect.center().y() - (iconBox + 12 + textHeight) / 2;
        const QRectF icon(rect.center().x() - iconBox / 2, top, iconBox, iconBox);
        p.setPen(Qt::NoPen);
        p.setBrush(AppThemes::withAlpha(t.primary, int(28 + 20 * hoverProgress())));
        p.drawRoundedRect(icon, iconBox * 0.3, iconBox * 0.3);
        p.setPen(t.primary);
        p.setFont(Icons::font(int(iconBox * 0.55)));
        p.drawText(icon, Qt::AlignCenter, Icons::glyph(QStringLiteral("movie")));

        QFont nameFont = font();
        nameFont.setPixelSize(16);
        nameFont.setWeight(QFont::DemiBold);
        p.setFont(nameFont);
        p.setPen(t.onSurface);
        const QRectF nameBox(rect.left() + 12, icon.bottom() + 12, rect.width() - 24, 22);
        p.drawText(nameBox, Qt::AlignCenter, QFontMetrics(nameFont).elidedText(name_, Qt::ElideRight, int(nameBox.width())));
        QFont countFont = font();
        countFont.setPixelSize(12);
        p.setFont(countFont);
        p.setPen(t.onSurfaceVariant);
        p.drawText(QRectF(nameBox.left(), nameBox.bottom() + 4, nameBox.width(), 18), Qt::AlignCenter, count_);
    }

private:
    QString name_;
    QString count_;
};

// A source: its thumbnail cropped to fill (an image icon when it fails, a play
// icon when there is none), the name and the description on one line each.
class SourceCard : public Tile {
public:
    SourceCard(const MediaSubcategory& source, QNetworkAccessManager* net, QWidget* parent)
        : Tile(parent), name_(source.name), description_(source.description)
    {
        setAccessibleName(name_);
        setToolTip(description_.isEmpty() ? name_ : name_ + u'\n' + description_);
        if (source.thumbnailUrl.isEmpty()) {
            state_ = Thumb::none;
        } else if (!cinema::isWebAddress(source.thumbnailUrl)) {
            state_ = Thumb::failed;
        } else {
            state_ = Thumb::loading;
            load(net, source.thumbnailUrl);
        }
    }

protected:
    void paintFace(QPainter& p, const QRectF& rect) override
    {
        const AppTheme& t = AppThemes::current();
        paintCard(p, rect, hoverProgress());
        const qreal textArea = 58;  // the same for every tile, so the pictures line up
        const QRectF thumb(rect.left(), rect.top(), rect.width(), std::max(0.0, rect.height() - textArea));
        QPainterPath clip;
        clip.addRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), t.cardRadius, t.cardRadius);
        p.save();
        p.setClipPath(clip);
        p.setClipRect(thumb, Qt::IntersectClip);
        if (state_ == Thumb::loaded) {
            const QSizeF size = QSizeF(image_.size()).scaled(thumb.size(), Qt::KeepAspectRatioByExpanding);
            const QRectF target(thumb.center().x() - size.width() / 2, thumb.center().y() - size.height() / 2, size.width(),
                                size.height());
            p.drawImage(target, image_);
        } else {
            p.fillRect(thumb, t.surfaceContainerHigh);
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

private:
    enum class Thumb { none, loading, loaded, failed };

    void load(QNetworkAccessManager* net, const QString& url)
    {
        QNetworkReply* reply = net->get(mediaRequest(url));
        reply->setParent(this);  // a tile that goes away aborts its download
        connect(reply, &QNetworkReply::downloadProgress, this, [reply](qint64 received, qint64 total) {
            if (received > kMaxThumbnailBytes || total > kMaxThumbnailBytes) reply->abort();
        });
        connect(reply, &QNetworkReply::finished, this, [this, reply] {
            reply->deleteLater();
            if (reply->error() != QNetworkReply::NoError) return fail();
            const QByteArray bytes = reply->readAll();
            auto* watcher = new QFutureWatcher<QImage>(this);
            connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
                watcher->deleteLater();
                image_ = watcher->result();
                state_ = image_.isNull() ? Thumb::failed : Thumb::loaded;
                update();
            });
            watcher->setFuture(QtConcurrent::run([bytes] { return decodeForDisplay(bytes, kThumbnailSide); }));
        });
    }
    void fail()
    {
        state_ = Thumb::failed;
        update();
    }

    QString name_;
    QString description_;
    Thumb state_ = Thumb::none;
    QImage image_;
};

// The loaded fraction as a ring with the percentage inside.
class ProgressRing : public QWidget {
public:
    explicit ProgressRing(QWidget* parent) : QWidget(parent) { setFixedSize(64, 64); }
    void setFraction(double f)
    {
        fraction_ = std::clamp(f, 0.0, 1.0);
        update();
    }
    double fraction() const { return fraction_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& t = AppThemes::current();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(4, 4, -4, -4);
        p.setPen(QPen(t.outlineVariant, 4));
        p.drawEllipse(r);
        p.setPen(QPen(t.primary, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(r, 90 * 16, -int(360 * 16 * fraction_));
        QFont f = font();
        f.setPixelSize(12);
        p.setFont(f);
        p.setPen(t.onSurfaceVariant);
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("%1%").arg(int(fraction_ * 100)));
    }

private:
    double fraction_ = 0;
};

// The picture fitted inside and centred; the wheel zooms (1x to 8x) around the
// pointer, dragging pans a zoomed picture, a double click fits it again.
class ZoomImage : public QWidget {
public:
    explicit ZoomImage(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("pictureImage"));
        setCursor(Qt::OpenHandCursor);
    }
    void setImage(const QImage& image)
    {
        pixmap_ = QPixmap::fromImage(image);
        resetView();
    }
    void clear() { pixmap_ = QPixmap(); }
    bool hasImage() const { return !pixmap_.isNull(); }
    qreal zoom() const { return zoom_; }
    void resetView()
    {
        zoom_ = 1;
        offset_ = {};
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (pixmap_.isNull()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(target(), pixmap_, pixmap_.rect());
    }
    void wheelEvent(QWheelEvent* e) override
    {
        if (pixmap_.isNull()) return;
        const qreal old = zoom_;
        zoom_ = std::clamp(zoom_ * std::pow(1.0015, e->angleDelta().y()), 1.0, 8.0);
        // Keep the point under the pointer where it is.
        const QPointF centre = QRectF(rect()).center() + offset_;
        const QPointF pointer = e->position();
        offset_ += (pointer - centre) * (1 - zoom_ / old);
        clampOffset();
        update();
        e->accept();
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton) return;
        dragFrom_ = e->position();
        setCursor(Qt::ClosedHandCursor);
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (!(e->buttons() & Qt::LeftButton)) return;
        offset_ += e->position() - dragFrom_;
        dragFrom_ = e->position();
        clampOffset();
        update();
    }
    void mouseReleaseEvent(QMouseEvent*) override { setCursor(Qt::OpenHandCursor); }
    void mouseDoubleClickEvent(QMouseEvent*) override { resetView(); }
    void resizeEvent(QResizeEvent*) override { clampOffset(); }

private:
    QSizeF fitted() const
    {
        const QSizeF size = pixmap_.deviceIndependentSize();
        return size.scaled(QSizeF(this->size()), Qt::KeepAspectRatio) * zoom_;
    }
    QRectF target() const
    {
        const QSizeF s = fitted();
        const QPointF c = QRectF(rect()).center() + offset_;
        return {c.x() - s.width() / 2, c.y() - s.height() / 2, s.width(), s.height()};
    }
    void clampOffset()
    {
        const QSizeF s = fitted();
        const qreal mx = std::max(0.0, (s.width() - width()) / 2), my = std::max(0.0, (s.height() - height()) / 2);
        offset_ = {std::clamp(offset_.x(), -mx, mx), std::clamp(offset_.y(), -my, my)};
    }

    QPixmap pixmap_;
    qreal zoom_ = 1;
    QPointF offset_;
    QPointF dragFrom_;
};

QLabel* makeTitle(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);
    l->setProperty("textStyle", QStringLiteral("title"));
    return l;
}

// A header row: back arrow, title and whatever follows.
QHBoxLayout* makeHeader(QWidget* parent, QToolButton** back, const char* backName)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(QMargins());
    row->setSpacing(8);
    *back = makeIconButton(QStringLiteral("arrow_back"), QStringLiteral("返回"), parent);
    (*back)->setObjectName(QString::fromLatin1(backName));
    row->addWidget(*back);
    return row;
}

QWidget* pageWidget(QWidget* parent, QVBoxLayout** layout)
{
    auto* page = new QWidget(parent);
    *layout = new QVBoxLayout(page);
    (*layout)->setContentsMargins(Dimensions::kPanelPadding);
    (*layout)->setSpacing(12);
    return page;
}

}  // namespace

// The picture of the viewer: a loading ring (the fraction once the size is
// known), the picture with pan and zoom, or "图片加载失败".
class CinemaPicture : public QWidget {
public:
    explicit CinemaPicture(QWidget* parent) : QWidget(parent)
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
        stack_->addWidget(loading);
        stack_->addWidget(image_);
        stack_->addWidget(failed);
    }

    void showLoading()
    {
        image_->clear();
        setProgress(0, -1);
        stack_->setCurrentIndex(0);
    }
    void setProgress(qint64 received, qint64 total)
    {
        const bool known = total > 0;
        ring_->setVisible(known);
        spinner_->setVisible(!known);
        spinner_->setRunning(!known);
        if (known) ring_->setFraction(double(received) / double(total));
    }
    void showImage(const QImage& image)
    {
        spinner_->setRunning(false);
        image_->setImage(image);
        stack_->setCurrentIndex(1);
    }
    void showFailed()
    {
        spinner_->setRunning(false);
        image_->clear();
        stack_->setCurrentIndex(2);
    }

private:
    QStackedLayout* stack_;
    ProgressRing* ring_;
    BusySpinner* spinner_;
    ZoomImage* image_;
};

// One video: its engine, the picture on black and the media player's control
// bar. Taps on the picture play or pause; the display stays awake while it
// plays. Destroying it releases the engine.
class CinemaVideo : public QWidget {
public:
    CinemaVideo(MediaEngine* engine, QWidget* parent) : QWidget(parent), engine_(engine)
    {
        setObjectName(QStringLiteral("video"));
        engine_->setParent(this);
        wakeLock_ = new DisplayWakeLock(this);
        auto* v = new QVBoxLayout(this);
        v->setContentsMargins(QMargins());
        v->setSpacing(8);
        view_ = engine_->createVideoView(this);
        view_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        view_->installEventFilter(this);
        v->addWidget(view_, 1);
        controls_ = new MediaControlBar(engine_, this);
        controls_->setObjectName(QStringLiteral("videoControls"));
        controls_->setNavigationVisible(false);
        controls_->setPlayable(true);
        v->addWidget(controls_);
        connect(controls_, &MediaControlBar::playRequested, engine_, &MediaEngine::togglePause);
        connect(controls_, &MediaControlBar::speedChosen, this, [this](double speed) {
            engine_->setRate(speed);
            controls_->setSpeed(speed);
        });
        connect(engine_, &MediaEngine::playingChanged, this, [this](bool playing) {
            if (playing)
                wakeLock_->acquire();
            else
                wakeLock_->release();
        });
        connect(engine_, &MediaEngine::errorOccurred, this,
                [this](const QString& text) { Snackbar::show(this, QStringLiteral("播放错误: ") + text, 3000); });
    }
    ~CinemaVideo() override
    {
        wakeLock_->release();
        engine_->release();
    }
    MediaEngine* engine() const { return engine_; }
    void open(const QString& address) { engine_->open(address); }
    void stop() { engine_->stop(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == view_ && event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            engine_->togglePause();
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    MediaEngine* engine_;
    DisplayWakeLock* wakeLock_;
    QWidget* view_;
    MediaControlBar* controls_;
};

RandomCinemaTool::RandomCinemaTool(EngineFactory engines, QWidget* parent)
    : QWidget(parent), engines_(std::move(engines)), net_(new QNetworkAccessManager(this)), guard_(new RequestGuard(this)),
      runner_(new WorkerRunner(this))
{
    if (!engines_)
        engines_ = [] { return new MpvEngine(MpvEngine::Options{QString(), mediaui::engineProxy()}); };
    HttpService::applyProxyTo(net_);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(QMargins());
    pages_ = new QStackedWidget(this);
    root->addWidget(pages_);

    // Categories.
    QVBoxLayout* cl = nullptr;
    QWidget* categoriesPage = pageWidget(pages_, &cl);
    categoriesState_ = new StateView(categoriesPage);
    categoriesState_->setObjectName(QStringLiteral("categoriesState"));
    categoriesState_->setEmptyGlyph(QStringLiteral("cloud_off"));
    QPushButton* refreshTypes = makeButton(ButtonKind::Tonal, QStringLiteral("刷新"), QStringLiteral("refresh"));
    refreshTypes->setObjectName(QStringLiteral("refreshTypesButton"));
    categoriesState_->addEmptyAction(refreshTypes);
    connect(refreshTypes, &QPushButton::clicked, this, &RandomCinemaTool::refreshMediaTypes);
    QScrollArea* categoriesScroll = makePageScroll(categoriesState_);
    auto* categoriesHost = new QWidget(categoriesScroll);
    auto* ch = new QVBoxLayout(categoriesHost);
    ch->setContentsMargins(Dimensions::vertical(Dimensions::kGapTight));
    categoriesGrid_ = new QWidget(categoriesHost);
    categoriesGrid_->setObjectName(QStringLiteral("categoryGrid"));
    new TileGridLayout(categoriesGrid_, kCategoryTileMax, kCategoryRatio);
    ch->addWidget(categoriesGrid_);
    ch->addStretch(1);
    categoriesScroll->setWidget(categoriesHost);
    categoriesState_->setContent(categoriesScroll);
    cl->addWidget(categoriesState_, 1);
    pages_->addWidget(categoriesPage);

    // Sources.
    QVBoxLayout* sl = nullptr;
    QWidget* sourcesPage = pageWidget(pages_, &sl);
    QToolButton* sourcesBack = nullptr;
    QHBoxLayout* sourcesHeader = makeHeader(sourcesPage, &sourcesBack, "sourcesBackButton");
    categoryTitle_ = makeTitle(sourcesPage, "categoryTitle");
    pageText_ = new QLabel(sourcesPage);
    pageText_->setObjectName(QStringLiteral("pageText"));
    pageText_->setProperty("textStyle", QStringLiteral("caption"));
    sourcesHeader->addWidget(categoryTitle_);
    sourcesHeader->addWidget(pageText_, 0, Qt::AlignBottom);
    sourcesHeader->addStretch(1);
    sl->addLayout(sourcesHeader);
    connect(sourcesBack, &QToolButton::clicked, this, &RandomCinemaTool::goBack);
    QScrollArea* sourcesScroll = makePageScroll(sourcesPage);
    auto* sourcesHost = new QWidget(sourcesScroll);
    auto* sh = new QVBoxLayout(sourcesHost);
    sh->setContentsMargins(Dimensions::vertical(Dimensions::kGapTight));
    sourcesGrid_ = new QWidget(sourcesHost);
    sourcesGrid_->setObjectName(QStringLiteral("sourceGrid"));
    new TileGridLayout(sourcesGrid_, kSourceTileMax, kSourceRatio);
    sh->addWidget(sourcesGrid_);
    sh->addStretch(1);
    sourcesScroll->setWidget(sourcesHost);
    sl->addWidget(sourcesScroll, 1);
    pager_ = new QWidget(sourcesPage);
    pager_->setObjectName(QStringLiteral("pager"));
    auto* pl = new QHBoxLayout(pager_);
    pl->setContentsMargins(QMargins());
    pl->setSpacing(6);
    previousPage_ = makeIconButton(QStringLiteral("chevron_left"), QStringLiteral("上一页"), pager_);
    previousPage_->setObjectName(QStringLiteral("previousPageButton"));
    nextPage_ = makeIconButton(QStringLiteral("chevron_right"), QStringLiteral("下一页"), pager_);
    nextPage_->setObjectName(QStringLiteral("nextPageButton"));
    pageChips_ = new QWidget(pager_);
    auto* chips = new QHBoxLayout(pageChips_);
    chips->setContentsMargins(QMargins());
    chips->setSpacing(6);
    pl->addStretch(1);
    pl->addWidget(previousPage_);
    pl->addWidget(pageChips_);
    pl->addWidget(nextPage_);
    pl->addStretch(1);
    sl->addWidget(pager_);
    connect(previousPage_, &QToolButton::clicked, this, [this] { goToPage(page_ - 1); });
    connect(nextPage_, &QToolButton::clicked, this, [this] { goToPage(page_ + 1); });
    pages_->addWidget(sourcesPage);

    // Viewer.
    QVBoxLayout* vl = nullptr;
    QWidget* viewerPage = pageWidget(pages_, &vl);
    QToolButton* viewerBack = nullptr;
    QHBoxLayout* viewerHeader = makeHeader(viewerPage, &viewerBack, "viewerBackButton");
    sourceTitle_ = makeTitle(viewerPage, "sourceTitle");
    refreshButton_ = makeIconButton(QStringLiteral("refresh"), QStringLiteral("刷新"), viewerPage);
    refreshButton_->setObjectName(QStringLiteral("refreshButton"));
    downloadButton_ = makeIconButton(QStringLiteral("file_download"), QStringLiteral("下载"), viewerPage);
    downloadButton_->setObjectName(QStringLiteral("downloadButton"));
    viewerHeader->addWidget(sourceTitle_, 1);
    viewerHeader->addWidget(refreshButton_);
    viewerHeader->addWidget(downloadButton_);
    vl->addLayout(viewerHeader);
    connect(viewerBack, &QToolButton::clicked, this, &RandomCinemaTool::goBack);
    connect(refreshButton_, &QToolButton::clicked, this, &RandomCinemaTool::loadMedia);
    connect(downloadButton_, &QToolButton::clicked, this, &RandomCinemaTool::downloadMedia);
    viewerState_ = new StateView(viewerPage);
    viewerState_->setObjectName(QStringLiteral("viewerState"));
    viewerState_->setEmptyGlyph(QStringLiteral("image_not_supported"));
    connect(viewerState_, &StateView::retryRequested, this, &RandomCinemaTool::loadMedia);
    mediaStack_ = new QStackedWidget(viewerState_);
    mediaStack_->setObjectName(QStringLiteral("mediaStack"));
    picture_ = new CinemaPicture(mediaStack_);
    videoHolder_ = new QWidget(mediaStack_);
    videoLayout_ = new QVBoxLayout(videoHolder_);
    videoLayout_->setContentsMargins(QMargins());
    mediaStack_->addWidget(picture_);
    mediaStack_->addWidget(videoHolder_);
    viewerState_->setContent(mediaStack_);
    vl->addWidget(viewerState_, 1);
    pages_->addWidget(viewerPage);

    connect(&RemoteConfigService::instance(), &RemoteConfigService::changed, this, [this] {
        if (view_ == View::categories && categoriesState_->state() != StateView::State::Loading) buildCategories();
    });
    buildCategories();
    showView(View::categories);
}

RandomCinemaTool::~RandomCinemaTool()
{
    // The engine goes before the widgets it draws into.
    delete video_;
    video_ = nullptr;
}

MediaEngine* RandomCinemaTool::player() const { return video_ ? video_->engine() : nullptr; }

void RandomCinemaTool::showView(View view)
{
    view_ = view;
    pages_->setCurrentIndex(int(view));
}

void RandomCinemaTool::buildCategories()
{
    categories_.clear();
    if (const auto& types = RemoteConfigService::instance().mediaTypes())
        for (const MediaCategory& c : types->categories)
            if (c.enabled) categories_ << c;

    auto* grid = categoriesGrid_->layout();
    while (QLayoutItem* item = grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (int i = 0; i < categories_.size(); ++i) {
        auto* card = new CategoryCard(categories_.at(i), categoriesGrid_);
        card->setObjectName(QStringLiteral("category%1").arg(i));
        card->onClick = [this, i] { goToCategory(i); };
        grid->addWidget(card);
    }
    if (categories_.isEmpty())
        categoriesState_->showEmpty(QStringLiteral("暂无媒体源"));
    else
        categoriesState_->showContent();
}

void RandomCinemaTool::refreshMediaTypes()
{
    categoriesState_->showLoading();
    RemoteConfigService::instance().fetchMediaTypes(this, [this](const std::optional<MediaTypes>&) { buildCategories(); });
}

void RandomCinemaTool::goToCategory(int index)
{
    if (index < 0 || index >= categories_.size()) return;
    category_ = categories_.at(index);
    page_ = 1;
    buildSources();
    showView(View::subcategories);
}

void RandomCinemaTool::goToPage(int page)
{
    const int pages = cinema::pageCount(int(category_.subcategories.size()));
    if (page < 1 || page > pages || page == page_) return;
    page_ = page;
    buildSources();
}

void RandomCinemaTool::buildSources()
{
    const int count = int(category_.subcategories.size());
    const int pages = cinema::pageCount(count);
    categoryTitle_->setText(category_.name);
    pageText_->setText(QStringLiteral("%1 / %2").arg(page_).arg(pages));
    pageText_->setVisible(pages > 1);

    auto* grid = sourcesGrid_->layout();
    while (QLayoutItem* item = grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const auto [first, shown] = cinema::pageSlice(count, page_);
    for (int i = first; i < first + shown; ++i) {
        auto* card = new SourceCard(category_.subcategories.at(i), net_, sourcesGrid_);
        card->setObjectName(QStringLiteral("source%1").arg(i));
        card->onClick = [this, i] { goToViewer(i); };
        grid->addWidget(card);
    }

    pager_->setVisible(pages > 1);
    previousPage_->setEnabled(page_ > 1);
    nextPage_->setEnabled(page_ < pages);
    auto* chips = pageChips_->layout();
    while (QLayoutItem* item = chips->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (pages > 1) {
        for (int p = 1; p <= pages; ++p) {
            auto* chip = new Chip(QString(), QString::number(p), pageChips_);
            chip->setObjectName(QStringLiteral("pageChip%1").arg(p));
            chip->setCheckable(true);
            chip->setChecked(p == page_);
            connect(chip, &Chip::clicked, this, [this, chip, p] {
                // Choosing the current page keeps it chosen; another page
                // rebuilds the chips, so not inside this chip's own click.
                if (p == page_) return chip->setChecked(true);
                QMetaObject::invokeMethod(this, [this, p] { goToPage(p); }, Qt::QueuedConnection);
            });
            chips->addWidget(chip);
        }
    }
}

void RandomCinemaTool::goToViewer(int index)
{
    if (index < 0 || index >= category_.subcategories.size()) return;
    subcategory_ = category_.subcategories.at(index);
    sourceTitle_->setText(subcategory_.name);
    showView(View::viewer);
    loadMedia();
}

void RandomCinemaTool::beginLoad()
{
    // Whatever the previous load still does is dropped with its context:
    // HttpService and picture replies are aborted, its parse result ignored.
    delete loadContext_;
    loadContext_ = new QObject(this);
    runner_->cancel();
    releaseVideo();
    pictureBytes_.clear();
    loading_ = true;
    error_.clear();
    address_.clear();
    isVideo_ = false;
    ++reloadCounter_;
}

void RandomCinemaTool::loadMedia()
{
    if (view_ != View::viewer) return;
    beginLoad();
    const QString apiUrl = subcategory_.apiUrl.trimmed();
    if (apiUrl.isEmpty()) {
        // Nothing to ask: the viewer says so instead of loading for ever.
        loading_ = false;
        guard_->reset();
        updateViewer();
        return;
    }
    updateViewer();
    if (!cinema::isWebAddress(apiUrl)) {
        // Only http and https sources are asked; a document naming a local
        // file or another scheme gets the failure of an unreachable source.
        guard_->reset();
        failLoad(connectFailure());
        return;
    }

    HttpService::RequestOptions options;
    options.decodeJson = false;  // decoded off the UI thread below
    options.rejectFromStatus = 400;
    options.headersOnlyWhen = [](const QByteArray& contentType) {
        // Neither JSON nor text: the reply is the item itself, and only its
        // final address counts; a video would otherwise be read whole.
        const QByteArray type = contentType.toLower();
        return !type.contains("json") && !type.contains("text");
    };
    QNetworkRequest request{QUrl(apiUrl)};
    HttpService::send(net_, request, options, loadContext_, guard_->wrap([this](const HttpOutcome& outcome) {
        if (!outcome.ok()) return failLoad(connectFailure());
        const HttpResponse& r = *outcome.response;
        const QString contentType = QString::fromLatin1(r.header("Content-Type"));
        const QString finalUrl = r.url.toString();
        const QByteArray body = r.body;
        const int load = reloadCounter_;
        runner_->run([contentType, finalUrl, body] { return cinema::mediaAddress(contentType, finalUrl, nullptr, body); },
                     [this, load](const std::optional<QString>& address) {
                         if (load != reloadCounter_ || view_ != View::viewer) return;
                         if (!address) return failLoad(extractFailure());
                         finishLoad(*address);
                     },
                     [this, load](const QString&) {
                         if (load == reloadCounter_ && view_ == View::viewer) failLoad(extractFailure());
                     });
    }));
}

void RandomCinemaTool::failLoad(const QString& message)
{
    loading_ = false;
    error_ = message;
    updateViewer();
}

void RandomCinemaTool::finishLoad(const QString& address)
{
    isVideo_ = cinema::isVideo(category_.id, address);
    address_ = address;
    loading_ = false;
    if (isVideo_) {
        video_ = new CinemaVideo(engines_(), videoHolder_);
        videoLayout_->addWidget(video_);
        mediaStack_->setCurrentWidget(videoHolder_);
    }
    updateViewer();
    if (isVideo_)
        video_->open(address);  // after the view shows: a GL view makes its context when first shown
    else
        loadPicture(address, reloadCounter_);
}

void RandomCinemaTool::loadPicture(const QString& address, int load)
{
    picture_->showLoading();
    QNetworkReply* reply = net_->get(mediaRequest(address));
    reply->setParent(loadContext_);  // a newer load or leaving the viewer aborts it
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply, load](qint64 received, qint64 total) {
        if (received > kMaxPictureBytes || total > kMaxPictureBytes) return reply->abort();
        if (load == reloadCounter_) picture_->setProgress(received, total);
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, load] {
        reply->deleteLater();
        if (load != reloadCounter_ || view_ != View::viewer) return;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError || status >= 400) return picture_->showFailed();
        const QByteArray bytes = reply->readAll();
        runner_->run([bytes] { return decodeForDisplay(bytes, kMaxShownSide); },
                     [this, load, bytes](const QImage& image) {
                         if (load != reloadCounter_ || view_ != View::viewer) return;
                         if (image.isNull()) return picture_->showFailed();
                         pictureBytes_ = bytes;  // what "下载" saves: the picture shown, not a new one
                         picture_->showImage(image);
                         updateViewer();
                     });
    });
}

void RandomCinemaTool::releaseVideo()
{
    if (!video_) return;
    delete video_;
    video_ = nullptr;
}

void RandomCinemaTool::updateViewer()
{
    if (loading_) {
        viewerState_->showLoading(QStringLiteral("正在加载媒体..."));
    } else if (!error_.isEmpty()) {
        viewerState_->showError(error_);
    } else if (address_.isEmpty()) {
        viewerState_->showEmpty(QStringLiteral("无内容"));
    } else {
        mediaStack_->setCurrentWidget(isVideo_ && video_ ? videoHolder_ : static_cast<QWidget*>(picture_));
        viewerState_->showContent();
    }
    downloadButton_->setEnabled(!address_.isEmpty() && (isVideo_ || !pictureBytes_.isEmpty()));
}

void RandomCinemaTool::goBack()
{
    if (video_) video_->stop();
    if (view_ == View::viewer) {
        delete loadContext_;
        loadContext_ = nullptr;
        guard_->reset();
        runner_->cancel();
        ++reloadCounter_;
        releaseVideo();
        pictureBytes_.clear();
        picture_->showLoading();
        loading_ = false;
        error_.clear();
        address_.clear();
        isVideo_ = false;
        updateViewer();
        showView(View::subcategories);
    } else if (view_ == View::subcategories) {
        buildCategories();
        showView(View::categories);
    }
}

QString RandomCinemaTool::downloadFolder() const
{
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (!downloads.isEmpty() && QDir().mkpath(downloads)) return downloads;
    return QDir::tempPath();
}

void RandomCinemaTool::downloadMedia()
{
    if (address_.isEmpty()) return;
    const QString id = subcategory_.id.isEmpty() ? QStringLiteral("media") : subcategory_.id;
    const QString name = cinema::downloadFileName(id, QDateTime::currentMSecsSinceEpoch(), isVideo_);
    const QString path = QDir(downloadFolder()).filePath(name);
    if (isVideo_)
        downloadVideo(address_, path);
    else
        saveDownload(path);
}

namespace {
void noticeSaved(QWidget* anchor, const QString& path)
{
    Snackbar::show(anchor, QStringLiteral("已保存到 ") + QDir::toNativeSeparators(path), 3000);
}
void noticeFailed(QWidget* anchor, const QString& error)
{
    Snackbar::show(anchor, QStringLiteral("下载失败: ") + error, 3000);
}
}  // namespace

void RandomCinemaTool::saveDownload(const QString& path)
{
    if (pictureBytes_.isEmpty()) return;
    const QByteArray bytes = pictureBytes_;
    auto* watcher = new QFutureWatcher<QString>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, path] {
        watcher->deleteLater();
        const QString error = watcher->result();
        if (error.isEmpty())
            noticeSaved(this, path);
        else
            noticeFailed(this, error);
    });
    watcher->setFuture(QtConcurrent::run([bytes, path]() -> QString {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return file.errorString();
        if (file.write(bytes) != bytes.size()) return file.errorString();
        if (!file.commit()) return file.errorString();
        return {};
    }));
}

void RandomCinemaTool::downloadVideo(const QString& url, const QString& path)
{
    auto file = std::make_shared<QSaveFile>(path);
    if (!file->open(QIODevice::WriteOnly)) return noticeFailed(this, file->errorString());
    QNetworkReply* reply = net_->get(mediaRequest(url));
    reply->setParent(this);  // closing the screen aborts the download; the partial file is dropped
    connect(reply, &QNetworkReply::readyRead, this, [reply, file] {
        const QByteArray chunk = reply->readAll();
        if (file->write(chunk) != chunk.size()) reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, file] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        QString error;
        if (status >= 400)
            error = QStringLiteral("HTTP %1").arg(status);
        else if (reply->error() != QNetworkReply::NoError)
            error = file->error() != QFileDevice::NoError ? file->errorString() : reply->errorString();
        else {
            const QByteArray rest = reply->readAll();
            if (file->write(rest) != rest.size() || !file->commit()) error = file->errorString();
        }
        if (!error.isEmpty()) {
            file->cancelWriting();
            return noticeFailed(this, error);
        }
        noticeSaved(this, file->fileName());
    });
}

TOVIK_TOOL(random_cinema, RandomCinemaTool)
