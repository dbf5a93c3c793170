/*
 * Implements the media player screen. It has a source bar for files and URLs, and a stacked media
 * area showing a placeholder, the audio visualisation or the engine's video view. Below that sit
 * the shared MediaControlBar, extended with visualisation, playlist and full-screen buttons, and a
 * side playlist panel. Playlist state lives in queue_: each user action asks it for an EngineStep,
 * rebuilds the playlist rows and passes the step to applyStep, which drives the engine. refresh is
 * where the visible state is derived from the queue, audioOnly_, fullScreen_ and playlistShown_.
 * The engine's video-width and playing notifications flip audioOnly_ and start or stop the
 * spectrum animation that feeds MediaVisualArea.
 */
#include "tools/image/media_player/media_player.h"
#include "core/Dimensions.h"
#include "core/AppTheme.h"
#include "platform/DisplayWakeLock.h"
#include "platform/MediaEngine.h"
#include "platform/MpvEngine.h"
#include "tools/ToolBuilders.h"
#include "tools/ToolLaunch.h"
#include "tools/image/media_player/media_common.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/FirstFrame.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/Labels.h"
#include "ui/kit/Snackbar.h"
#include "ui/kit/Surfaces.h"
#include <QActionGroup>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QUrl>
#include <QVariantAnimation>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

using mediaui::controlButton;
using mediaui::setGlyph;

namespace {

// A one-line playlist or now-playing label in 13 px, cut with an ellipsis.
ElidedLabel* elidedLine(QWidget* parent, Tone tone)
{
    auto* label = new ElidedLabel(parent);
    QFont f = label->font();
    f.setPixelSize(13);
    label->setFont(f);
    // The tone is resolved against the theme each time the theme changes, so the label's colour
    // follows theme switches.
    onThemeChange(label, [label, tone] { setTextColor(label, toneColor(tone, AppThemes::current())); });
    return label;
}

// One row of the playlist: play or note icon, title and a remove button.
class PlaylistRow : public QWidget {
public:
    PlaylistRow(const QString& title, bool current, QWidget* parent) : QWidget(parent), current_(current)
    {
        setCursor(Qt::PointingHandCursor);
        auto* h = new QHBoxLayout(this);
        h->setContentsMargins(Dimensions::kLinePadding);
        h->setSpacing(8);
        // The current row gets a play icon and primary colours; every other row gets a note icon
        // and neutral colours.
        auto* icon = new GlyphLabel(current ? QStringLiteral("play_arrow") : QStringLiteral("music_note"), 18,
                                    current ? Tone::primary : Tone::onSurfaceVariant, this);
        ElidedLabel* label = elidedLine(this, current ? Tone::primary : Tone::onSurface);
        label->setFullText(title);
        // Public so that rebuildPlaylist can connect each row's remove click to its own handler.
        remove = makeIconButton(QStringLiteral("close"), QStringLiteral("移除"), this, 28, 16);
        remove->setObjectName(QStringLiteral("removeButton"));
        remove->setFocusPolicy(Qt::NoFocus);
        h->addWidget(icon);
        h->addWidget(label, 1);
        h->addWidget(remove);
        setFixedHeight(40);
    }
    QToolButton* remove;
    // Set by rebuildPlaylist; it is checked for emptiness before use.
    std::function<void()> onClick;

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Only the current row paints its own background. Other rows stay transparent over the
        // panel.
        if (!current_) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppThemes::withAlpha(AppThemes::current().primary, 30));
        // The highlight is the theme's primary colour at alpha 30, inset 4 px left and right and 1
        // px top and bottom, with 8 px rounded corners.
        p.drawRoundedRect(QRectF(rect()).adjusted(4, 1, -4, -1), 8, 8);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Triggers only when a left button is released inside the row, so pressing and then
        // dragging off the row cancels the click.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onClick) onClick();
    }

private:
    bool current_;
};

// "scheme://..." that is not an existing file: an address rather than a path.
bool looksLikeUrl(const QString& text)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+://"));
    return scheme.match(text).hasMatch() && !QFileInfo::exists(text);
}

}  // namespace

// The audio-only view: the visualisation's 500 x 250 surface, centred on black. Frames are drawn
// into a cached image (with a margin for strokes that reach past the
// surface); a new frame clears only what the last one drew and repaints only
// the pixels either of them covers.
class MediaVisualArea : public QWidget {
public:
    MediaVisualArea(MediaPlayerTool* tool, QWidget* parent) : QWidget(parent), tool_(tool)
    {
        setObjectName(QStringLiteral("visualArea"));
        // paintEvent covers every pixel itself, black outside the frame and the cached image
        // inside it, so Qt can skip erasing the background first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // The spectrum moved: draw the next frame and repaint what changed.
    void advance()
    {
        // While hidden, no drawing happens. The frame is only marked stale, and the next paint
        // redraws it before showing it.
        if (!isVisible()) {
            stale_ = true;
            return;
        }
        const QRect changed = drawFrame();
        if (changed.isEmpty()) return;
        const qreal dpr = frame_.devicePixelRatio();
        // The changed rect is in device pixels. It is divided by the pixel ratio, rounded outward
        // and moved to widget coordinates. At ratio 2, device rect (10,10, 21x5) becomes logical
        // (5,5, 10.5x2.5), which aligns to (5,5, 11x3), then is offset by the frame's top-left.
        const QRectF logical(QPointF(changed.topLeft()) / dpr, QSizeF(changed.size()) / dpr);
        update(logical.toAlignedRect().translated(frameRect().topLeft()));
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        const QRect target = frameRect();
        QPainter p(this);
        // Because the widget is opaque, everything outside the frame must be filled here.
        for (const QRect& r : event->region() - target) p.fillRect(r, Qt::black);
        if (!event->region().intersects(target)) return;
        // The cached frame is redrawn when it went stale while hidden, when the mode, playing flag
        // or theme colour changed, or when the widget moved to a screen with another pixel ratio.
        if (stale_ || look() != look_ || frame_.devicePixelRatio() != devicePixelRatioF()) drawFrame();
        const QRect part = event->region().boundingRect() & target;
        const qreal dpr = frame_.devicePixelRatio();
        // Only the dirty part is copied. Its source rect is the part's offset inside the frame,
        // scaled by the ratio into device pixels.
        p.drawImage(part, frame_, QRectF(QPointF(part.topLeft() - target.topLeft()) * dpr, QSizeF(part.size()) * dpr));
    }

private:
    static constexpr QSizeF kSurface{500, 250};
    // The margin adds 2 logical pixels on each side for strokes that reach past the 500 x 250
    // surface.
    static constexpr int kMargin = 2;

    // What the picture depends on besides the spectrum.
    struct Look {
        visuals::Mode mode = visuals::Mode::bars;
        bool playing = false;
        QRgb primary = 0;
        // Differences here force a full redraw in paintEvent, since the spectrum-only path in
        // advance() does not check them.
        bool operator!=(const Look& o) const { return mode != o.mode || playing != o.playing || primary != o.primary; }
    };
    // The primary colour is kept as a QRgb so that comparing looks is a plain integer compare.
    Look look() const { return Look{tool_->visualMode(), tool_->engine()->isPlaying(), AppThemes::current().primary.rgba()}; }

    QRect frameRect() const
    {
        const QSize size = kSurface.toSize() + QSize(2 * kMargin, 2 * kMargin);
        // Centred in the widget. For example, a 600x300 widget with the 504x254 frame puts the
        // frame's top-left at (48,23).
        return QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    }

    // Draws the current frame; returns the device pixels that changed.
    QRect drawFrame()
    {
        const qreal dpr = devicePixelRatioF();
        const QSize pixels = ((kSurface + QSizeF(2 * kMargin, 2 * kMargin)) * dpr).toSize();
        // The buffer is reallocated when its size or ratio changes, e.g. 504x254 at ratio 1.5
        // becomes 756x381. After that the whole image counts as drawn, so the first changed rect
        // covers all of it.
        if (frame_.size() != pixels || frame_.devicePixelRatio() != dpr) {
            frame_ = QImage(pixels, QImage::Format_RGB32);
            frame_.setDevicePixelRatio(dpr);
            frame_.fill(Qt::black);
            drawn_ = frame_.rect();
        } else {
            // Otherwise only the rect the previous frame drew on is cleared. It is written
            // directly on the RGB32 scan lines instead of filling the whole image.
            const QRect clear = drawn_ & frame_.rect();
            for (int y = clear.top(); y <= clear.bottom(); ++y) {
                QRgb* row = reinterpret_cast<QRgb*>(frame_.scanLine(y)) + clear.left();
                std::fill(row, row + clear.width(), QRgb(0xff000000u));
            }
        }
        const Look now = look();
        // The surface is drawn offset by the margin in device pixels. render returns the device
        // rect it touched.
        const QRect drawn = visuals::render(frame_, QPointF(kMargin, kMargin) * dpr, dpr, now.mode, tool_->spectrum().values(),
                                            kSurface, QColor::fromRgba(now.primary), now.playing);
        // The pixels that may differ are those the old frame or the new one covered. That union is
        // what advance() repaints.
        const QRect changed = drawn_ | drawn;
        drawn_ = drawn;
        look_ = now;
        stale_ = false;
        return changed;
    }

    MediaPlayerTool* tool_;
    QImage frame_;
    QRect drawn_;  // device pixels of frame_ the last frame drew on
    Look look_;
    bool stale_ = true;
};

MediaPlayerTool::MediaPlayerTool(MediaEngine* engine, QWidget* parent)
    : QWidget(parent), engine_(engine ? engine : new MpvEngine(MpvEngine::Options{QString(), mediaui::engineProxy()})), taps_(&media_player::monotonicMicros)
{
    engine_->setParent(this);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    wakeLock_ = new DisplayWakeLock(this);

    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(Dimensions::kCardPadding);
    root->setSpacing(12);

    auto* column = new QVBoxLayout;
    column->setSpacing(8);
    root->addLayout(column, 1);

    // Source bar.
    sourceBar_ = new QWidget(this);
    auto* source = new QHBoxLayout(sourceBar_);
    source->setContentsMargins(QMargins());
    source->setSpacing(8);
    QPushButton* openFileButton = makeButton(ButtonKind::Filled, QStringLiteral("打开文件"), QStringLiteral("folder_open"), sourceBar_);
    openFileButton->setObjectName(QStringLiteral("openFileButton"));
    urlInput_ = new QLineEdit(sourceBar_);
    urlInput_->setObjectName(QStringLiteral("urlInput"));
    urlInput_->setPlaceholderText(QStringLiteral("输入媒体 URL..."));
    urlInput_->setClearButtonEnabled(true);
    QPushButton* openUrlButton = makeButton(ButtonKind::Tonal, QStringLiteral("打开URL"), QString(), sourceBar_);
    openUrlButton->setObjectName(QStringLiteral("openUrlButton"));
    source->addWidget(openFileButton);
    source->addWidget(urlInput_, 1);
    source->addWidget(openUrlButton);
    column->addWidget(sourceBar_);
    connect(openFileButton, &QPushButton::clicked, this, &MediaPlayerTool::openFile);
    connect(openUrlButton, &QPushButton::clicked, this, &MediaPlayerTool::openUrl);
    connect(urlInput_, &QLineEdit::returnPressed, this, &MediaPlayerTool::openUrl);

    // Media area.
    mediaArea_ = new QStackedWidget(this);
    mediaArea_->setObjectName(QStringLiteral("mediaArea"));
    mediaArea_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    mediaArea_->setMinimumHeight(160);
    placeholder_ = new CardBox(mediaArea_);
    auto* ph = new QVBoxLayout(placeholder_);
    ph->addStretch(1);
    auto* film = new GlyphLabel(QStringLiteral("movie"), 88, Tone::onSurfaceVariant, placeholder_);
    ph->addWidget(film, 0, Qt::AlignHCenter);
    auto* hint = new QLabel(QStringLiteral("打开文件或输入 URL 开始播放"), placeholder_);
    hint->setObjectName(QStringLiteral("placeholderText"));
    hint->setProperty("textStyle", QStringLiteral("secondary"));
    ph->addWidget(hint, 0, Qt::AlignHCenter);
    ph->addStretch(1);
    visualArea_ = new MediaVisualArea(this, mediaArea_);
    mediaArea_->addWidget(placeholder_);
    mediaArea_->addWidget(visualArea_);
    // Clicks on the picture arrive at the view (or bubble up to it).
    visualArea_->installEventFilter(this);
    column->addWidget(mediaArea_, 1);

    // Now playing.
    ElidedLabel* now = elidedLine(this, Tone::onSurface);
    now->setObjectName(QStringLiteral("nowPlaying"));
    nowPlaying_ = now;
    column->addWidget(now);

    // Progress and controls.
    controls_ = new MediaControlBar(engine_, this);
    visualButton_ = new QToolButton(this);
    visualButton_->setObjectName(QStringLiteral("visualButton"));
    visualButton_->setToolTip(QStringLiteral("音频可视化"));
    visualButton_->setPopupMode(QToolButton::InstantPopup);
    visualButton_->setFocusPolicy(Qt::NoFocus);
    auto* visualMenu = new QMenu(visualButton_);
    visualActions_ = new QActionGroup(visualMenu);
    for (visuals::Mode m : visuals::modes()) {
        QAction* a = visualMenu->addAction(visuals::label(m));
        a->setCheckable(true);
        a->setData(int(m));
        visualActions_->addAction(a);
        connect(a, &QAction::triggered, this, [this, m] { setVisualMode(m); });
    }
    visualButton_->setMenu(visualMenu);
    playlistToggle_ = controlButton(QStringLiteral("playlist_play"), QStringLiteral("隐藏播放列表"), this);
    playlistToggle_->setObjectName(QStringLiteral("playlistToggle"));
    fullScreenButton_ = controlButton(QStringLiteral("fullscreen"), QStringLiteral("全屏 (F11)"), this);
    fullScreenButton_->setObjectName(QStringLiteral("fullScreenButton"));
    controls_->addTrailing(visualButton_);
    controls_->addTrailing(playlistToggle_);
    controls_->addTrailing(fullScreenButton_);
    column->addWidget(controls_);

    connect(controls_, &MediaControlBar::previousRequested, this, &MediaPlayerTool::playPrevious);
    connect(controls_, &MediaControlBar::nextRequested, this, &MediaPlayerTool::playNext);
    connect(controls_, &MediaControlBar::playRequested, this, [this] {
        // Play does nothing while the queue has no current item.
        if (queue_.currentItem()) engine_->togglePause();
    });
    connect(controls_, &MediaControlBar::speedChosen, this, &MediaPlayerTool::setSpeed);
    connect(playlistToggle_, &QToolButton::clicked, this, [this] {
        // Only the flag changes here; refresh shows or hides the panel and updates the toggle's
        // tooltip and check state.
        playlistShown_ = !playlistShown_;
        refresh();
    });
    connect(fullScreenButton_, &QToolButton::clicked, this, &MediaPlayerTool::toggleFullScreen);

    // Playlist panel.
    playlistPanel_ = new QWidget(this);
    playlistPanel_->setObjectName(QStringLiteral("playlistPanel"));
    playlistPanel_->setAttribute(Qt::WA_StyledBackground);
    playlistPanel_->setProperty("surface", QStringLiteral("panel"));
    playlistPanel_->setFixedWidth(260);
    auto* pl = new QVBoxLayout(playlistPanel_);
    pl->setContentsMargins(Dimensions::vertical(Dimensions::kGap));
    pl->setSpacing(4);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(QMargins(Dimensions::kToolSpacing, 0, Dimensions::kGap, 0));
    header->addWidget(new GlyphLabel(QStringLiteral("queue_music"), 20, Tone::primary, playlistPanel_));
    playlistTitle_ = new QLabel(playlistPanel_);
    playlistTitle_->setObjectName(QStringLiteral("playlistTitle"));
    playlistTitle_->setProperty("textStyle", QStringLiteral("subtitle"));
    header->addWidget(playlistTitle_, 1);
    clearButton_ = makeButton(ButtonKind::Text, QStringLiteral("清空列表"), QString(), playlistPanel_);
    clearButton_->setObjectName(QStringLiteral("clearButton"));
    clearButton_->setFocusPolicy(Qt::NoFocus);
    header->addWidget(clearButton_);
    pl->addLayout(header);
    pl->addWidget(new Divider(Qt::Horizontal, playlistPanel_));
    playlistStack_ = new QStackedWidget(playlistPanel_);
    auto* empty = new QLabel(QStringLiteral("列表为空"), playlistStack_);
    empty->setObjectName(QStringLiteral("playlistEmpty"));
    empty->setAlignment(Qt::AlignCenter);
    empty->setProperty("textStyle", QStringLiteral("secondary"));
    auto* scroll = new QScrollArea(playlistStack_);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    rowsHost_ = new QWidget(scroll);
    rowsHost_->setObjectName(QStringLiteral("playlistRows"));
    rowsHost_->setAutoFillBackground(false);
    rows_ = new QVBoxLayout(rowsHost_);
    rows_->setContentsMargins(QMargins());
    rows_->setSpacing(0);
    rows_->addStretch(1);
    scroll->setWidget(rowsHost_);
    playlistStack_->addWidget(empty);
    playlistStack_->addWidget(scroll);
    pl->addWidget(playlistStack_, 1);
    root->addWidget(playlistPanel_);
    connect(clearButton_, &QPushButton::clicked, this, &MediaPlayerTool::clearPlaylist);

    // Visualisation: a repeating 120 ms animation whose frame ticks step the spectrum.
    spectrumAnim_ = new QVariantAnimation(this);
    // The 0..1 values are not used. Each valueChanged tick steps the spectrum once and advances
    // the view. A loop count of -1 repeats until onPlaying stops it.
    spectrumAnim_->setStartValue(0.0);
    spectrumAnim_->setEndValue(1.0);
    spectrumAnim_->setDuration(120);
    spectrumAnim_->setLoopCount(-1);
    connect(spectrumAnim_, &QVariantAnimation::valueChanged, this, [this] {
        spectrum_.step();
        visualArea_->advance();
    });

    // Engine notifications.
    connect(engine_, &MediaEngine::errorOccurred, this,
            [this](const QString& text) { Snackbar::show(this, QStringLiteral("播放错误: ") + text, 3000); });
    connect(engine_, &MediaEngine::videoWidthChanged, this, &MediaPlayerTool::onVideoWidth);
    connect(engine_, &MediaEngine::playingChanged, this, &MediaPlayerTool::onPlaying);

    rebuildPlaylist();
    refresh();

    const QStringList launch = ToolLaunch::takeArguments(QStringLiteral("media_player"));
    // Arguments handed to this tool at launch are queued the same way as files opened from the
    // dialog.
    if (!launch.isEmpty()) addFiles(launch);
    // The engine gets ready once the page is on screen, not before it.
    afterFirstFrame(this, [this] { engine_->prepare(); });
}

MediaPlayerTool::~MediaPlayerTool()
{
    // The animation stops first so no spectrum tick reaches the view during teardown. Full screen
    // is then left to restore the window and the hidden chrome, and the engine is released last.
    spectrumAnim_->stop();
    // Leaving the page while a video plays must not keep the display awake.
    wakeLock_->release();
    if (fullScreen_) exitFullScreen();
    engine_->release();
}

// Replaceable clock and seed, so taps and the spectrum can be made deterministic.
void MediaPlayerTool::setTapClock(std::function<qint64()> clockUs) { taps_ = media_player::TapTracker(std::move(clockUs)); }
void MediaPlayerTool::setSpectrumSeed(quint32 seed) { spectrum_ = media_player::Spectrum(seed); }
bool MediaPlayerTool::isVisualAnimating() const { return spectrumAnim_->state() == QAbstractAnimation::Running; }
bool MediaPlayerTool::wakeLockHeld() const { return wakeLock_->isHeld(); }

void MediaPlayerTool::openFile()
{
    try {
        const QStringList paths = QFileDialog::getOpenFileNames(this, QStringLiteral("打开文件"), QString(), media_player::fileDialogFilter());
        // A cancelled dialog returns an empty list, and nothing is queued.
        if (paths.isEmpty()) return;
        addFiles(paths);
    } catch (const std::exception& e) {
        Snackbar::show(this, QStringLiteral("选择文件失败: ") + QString::fromUtf8(e.what()));
    }
}

void MediaPlayerTool::addFiles(const QStringList& paths)
{
    QList<media_player::PlaylistItem> items;
    for (const QString& p : paths) {
        // Empty entries are skipped, and if nothing is left, nothing is appended.
        if (p.isEmpty()) continue;
        if (looksLikeUrl(p)) {
            // Engine addresses such as "av://lavfi:..." are no valid URLs but play.
            const media_player::UrlParse parsed = media_player::itemForUrl(p);
            // When itemForUrl cannot make an item, the raw text is still queued, with itself as
            // both title and location.
            items << (parsed.kind == media_player::UrlParse::Kind::Item ? parsed.item : media_player::PlaylistItem{p, p});
            continue;
        }
        // Made absolute so that a relative path keeps pointing to the same file.
        items << media_player::itemForFile(QFileInfo(p).absoluteFilePath());
    }
    if (items.isEmpty()) return;
    // The queue decides from its own state whether appending starts playback, and applyStep
    // carries that out.
    const media_player::EngineStep step = queue_.append(items);
    rebuildPlaylist();
    applyStep(step);
}

void MediaPlayerTool::openUrl()
{
    const media_player::UrlParse parsed = media_player::itemForUrl(urlInput_->text());
    // Empty input is ignored silently. Invalid input keeps its text and shows a hint. Only a
    // queued URL clears the field.
    if (parsed.kind == media_player::UrlParse::Kind::Empty) return;
    if (parsed.kind == media_player::UrlParse::Kind::Invalid) {
        Snackbar::show(this, QStringLiteral("请输入有效的 URL"), 4000);
        return;
    }
    const media_player::EngineStep step = queue_.append({parsed.item});
    rebuildPlaylist();
    applyStep(step);
    urlInput_->clear();
}

void MediaPlayerTool::playIndex(int index) { applyStep(queue_.play(index)); }
void MediaPlayerTool::playPrevious() { applyStep(queue_.previous()); }
void MediaPlayerTool::playNext() { applyStep(queue_.next()); }

void MediaPlayerTool::removeAt(int index)
{
    const media_player::EngineStep step = queue_.removeAt(index);
    rebuildPlaylist();
    applyStep(step);
    // applyStep returns before refreshing when the step is None, so the rows and the view are
    // refreshed here as well.
    refresh();
}

void MediaPlayerTool::clearPlaylist()
{
    const media_player::EngineStep step = queue_.clear();
    rebuildPlaylist();
    applyStep(step);
    refresh();
}

void MediaPlayerTool::applyStep(const media_player::EngineStep& step)
{
    switch (step.kind) {
    // No engine change means no rebuild or refresh either, so callers that also changed the list
    // must refresh themselves.
    case media_player::EngineStep::Kind::None: return;
    case media_player::EngineStep::Kind::Stop:
        engine_->stop();
        break;
    case media_player::EngineStep::Kind::Open:
        // A new item starts as video until the engine reports a zero width. That makes refresh
        // pick, and if needed create, the video view.
        audioOnly_ = false;
        // The view shows before the engine opens: a GL view makes its render
        // context when first shown, and the engine waits for it.
        refresh();
        engine_->open(queue_.items().at(step.index).location);
        // The chosen speed carries over to every new item, so the rate is applied again after each
        // open.
        engine_->setRate(speed_);
        break;
    }
    rebuildPlaylist();
    refresh();
}

void MediaPlayerTool::setSpeed(double speed)
{
    // Kept so that items opened later start at this speed.
    speed_ = speed;
    engine_->setRate(speed);
    refresh();
}

void MediaPlayerTool::setVisualMode(visuals::Mode mode)
{
    visualMode_ = mode;
    refresh();
    // A direct update makes paintEvent see the changed mode and redraw the whole frame.
    visualArea_->update();
}

void MediaPlayerTool::onVideoWidth(int width)
{
    // A width of 0 or below means the current item has no picture. A report that does not change
    // the state is ignored.
    const bool audioOnly = width <= 0;
    if (audioOnly == audioOnly_) return;
    audioOnly_ = audioOnly;
    refresh();
}

void MediaPlayerTool::onPlaying(bool playing)
{
    // The spectrum animates only while audio-only media is playing. Pausing, stopping or showing
    // video stops it.
    if (playing && audioOnly_)
        spectrumAnim_->start();
    else
        spectrumAnim_->stop();
    refresh();
    visualArea_->update();
}

void MediaPlayerTool::updateWakeLock()
{
    const bool videoShows = queue_.currentItem() && !audioOnly_;
    // Case by case: playing video acquires the lock, and anything not playing releases it. Playing
    // audio-only leaves the lock as it is.
    if (engine_->isPlaying() && videoShows)
        wakeLock_->acquire();
    else if (!engine_->isPlaying())
        wakeLock_->release();
}

void MediaPlayerTool::refresh()
{
    const media_player::PlaylistItem* item = queue_.currentItem();
    // With no current item the placeholder shows, with audio only the visualisation shows, and
    // otherwise the video view shows, created on first use.
    QWidget* page = !item ? placeholder_ : audioOnly_ ? static_cast<QWidget*>(visualArea_) : videoView();
    if (mediaArea_->currentWidget() != page) mediaArea_->setCurrentWidget(page);
    nowPlaying_->setFullText(item ? item->title : QString());

    controls_->setNavigation(queue_.canGoPrevious(), queue_.canGoNext());
    controls_->setPlayable(item != nullptr);
    controls_->refreshPlaying();
    controls_->setSpeed(speed_);
    visualButton_->setVisible(audioOnly_ && item);
    visualButton_->setText(visuals::label(visualMode_));
    for (QAction* a : visualActions_->actions()) a->setChecked(a->data().toInt() == int(visualMode_));

    // Full screen hides the source bar, the playlist toggle and the panel. playlistShown_ is kept,
    // so leaving full screen brings the panel back if it was shown.
    sourceBar_->setVisible(!fullScreen_);
    playlistToggle_->setVisible(!fullScreen_);
    setGlyph(playlistToggle_, QStringLiteral("playlist_play"),
             playlistShown_ ? QStringLiteral("隐藏播放列表") : QStringLiteral("显示播放列表"));
    playlistToggle_->setCheckable(true);
    playlistToggle_->setChecked(playlistShown_);
    playlistPanel_->setVisible(playlistShown_ && !fullScreen_);
    setGlyph(fullScreenButton_, fullScreen_ ? QStringLiteral("fullscreen_exit") : QStringLiteral("fullscreen"),
             fullScreen_ ? QStringLiteral("退出全屏 (ESC/F11)") : QStringLiteral("全屏 (F11)"));
    // Refresh ends by re-evaluating the wake lock, so every state change above also updates it.
    updateWakeLock();
}

QWidget* MediaPlayerTool::videoView()
{
    // Made when the first item is about to play, not with the screen: a GL
    // view turns its whole window over to GL composition, which would make
    // opening the page several times slower.
    if (!videoView_) {
        // The view is parented to the media area and filtered like the visualisation, so taps on
        // video work the same way.
        videoView_ = engine_->createVideoView(mediaArea_);
        mediaArea_->addWidget(videoView_);
        videoView_->installEventFilter(this);
    }
    return videoView_;
}

void MediaPlayerTool::rebuildPlaylist()
{
    playlistTitle_->setText(QStringLiteral("播放列表 (%1)").arg(queue_.size()));
    clearButton_->setEnabled(queue_.size() > 0);
    // Page 0 of the stack is the "列表为空" label, and page 1 is the scroll area with the rows.
    playlistStack_->setCurrentIndex(queue_.size() > 0 ? 1 : 0);
    // Updates are paused so that the whole rebuild repaints once instead of once per row.
    rowsHost_->setUpdatesEnabled(false);
    // The last layout item is the stretch that pushes rows to the top, so removal stops when only
    // it is left.
    while (rows_->count() > 1) {
        // Later: this may run inside a row's own click handler.
        QLayoutItem* it = rows_->takeAt(0);
        if (QWidget* w = it->widget()) {
            w->hide();
            // Old rows are hidden and lose their object name at once. That way a lookup by
            // "playlistRowN" finds only the new rows before the old ones are deleted.
            w->setObjectName(QString());
            w->deleteLater();
        }
        delete it;
    }
    for (int i = 0; i < queue_.size(); ++i) {
        auto* row = new PlaylistRow(queue_.items().at(i).title, i == queue_.current(), rowsHost_);
        row->setObjectName(QStringLiteral("playlistRow%1").arg(i));
        // The index is captured by value. It stays correct because the rows are rebuilt after
        // every queue change.
        row->onClick = [this, i] { playIndex(i); };
        connect(row->remove, &QToolButton::clicked, this, [this, i] {
            // The row goes away with the rebuild: leave its click handler first.
            QMetaObject::invokeMethod(this, [this, i] { removeAt(i); }, Qt::QueuedConnection);
        });
        // Inserted before the trailing stretch, in queue order.
        rows_->insertWidget(i, row);
    }
    rowsHost_->setUpdatesEnabled(true);
}

void MediaPlayerTool::tapPicture()
{
    const media_player::TapTracker::Action action = taps_.tap();
    // The tap tracker decides what a tap means. TogglePlay pauses or resumes only when there is an
    // item. In audio-only mode any other result is ignored; otherwise it toggles full screen.
    if (action == media_player::TapTracker::Action::TogglePlay || audioOnly_) {
        if (action == media_player::TapTracker::Action::TogglePlay && queue_.currentItem()) engine_->togglePause();
        return;
    }
    toggleFullScreen();
}

void MediaPlayerTool::setChromeHidden(bool hidden)
{
    if (hidden) {
        // Everything around the screen in its window (page bar, navigation)
        // steps aside so the player fills the screen.
        hiddenForFullScreen_.clear();
        // Walks from this widget up to its window. At each level, every visible sibling is hidden
        // and remembered, but separate windows such as dialogs are skipped.
        for (QWidget* w = this; w && !w->isWindow(); w = w->parentWidget()) {
            QWidget* parent = w->parentWidget();
            if (!parent) break;
            for (QObject* o : parent->children()) {
                auto* sibling = qobject_cast<QWidget*>(o);
                // Siblings already hidden are not recorded, so leaving full screen does not show
                // them by mistake.
                if (!sibling || sibling == w || sibling->isWindow() || !sibling->isVisibleTo(parent)) continue;
                hiddenForFullScreen_ << sibling;
                sibling->hide();
            }
        }
    } else {
        // QPointer skips siblings that were deleted while in full screen.
        for (const QPointer<QWidget>& w : std::as_const(hiddenForFullScreen_))
            if (w) w->show();
        hiddenForFullScreen_.clear();
    }
}

void MediaPlayerTool::toggleFullScreen()
{
    if (fullScreen_) {
        exitFullScreen();
        return;
    }
    QWidget* win = window();
    // Remembered so that leaving full screen restores a maximised window as maximised rather than
    // normal.
    windowWasMaximized_ = win->isMaximized();
    setChromeHidden(true);
    // When the tool is its own window, no ancestors exist to hide and the window is not resized;
    // only the flag and the controls change.
    if (win != this) win->showFullScreen();
    fullScreen_ = true;
    refresh();
    // Focus goes back to the tool so Escape, F and F11 reach keyPressEvent.
    setFocus();
}

void MediaPlayerTool::exitFullScreen()
{
    // Does nothing outside full screen, which lets the destructor call it unconditionally.
    if (!fullScreen_) return;
    QWidget* win = window();
    if (win != this) {
        if (windowWasMaximized_)
            win->showMaximized();
        else
            win->showNormal();
    }
    setChromeHidden(false);
    fullScreen_ = false;
    refresh();
}

void MediaPlayerTool::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
        // Escape is used here only to leave full screen. Otherwise it goes to the base class, so
        // the page can handle it.
        if (fullScreen_) {
            exitFullScreen();
            return;
        }
        break;  // the tool page goes back
    case Qt::Key_Space:
        // Space is consumed even without an item, so it never reaches the base class.
        if (queue_.currentItem()) engine_->togglePause();
        return;
    case Qt::Key_F11:
    case Qt::Key_F:
        // With Ctrl, Alt or Meta held, F and F11 pass on as other shortcuts. Shift alone still
        // toggles.
        if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) break;
        toggleFullScreen();
        return;
    default:
        break;
    }
    QWidget::keyPressEvent(e);
}

bool MediaPlayerTool::eventFilter(QObject* watched, QEvent* event)
{
    // videoView_ may still be null, but watched never is, so the comparison simply fails until the
    // view exists.
    if ((watched == videoView_ || watched == visualArea_) && event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::LeftButton) {
            setFocus();
            tapPicture();
            // Left presses are consumed, so the video view or visualisation never sees them. Other
            // buttons pass through.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MediaPlayerTool::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Focus is taken on every show so that Space and F work without clicking first.
    setFocus();
}

void MediaPlayerTool::dragEnterEvent(QDragEnterEvent* e)
{
    // A drag is accepted as soon as one local-file URL is found, even if others are remote.
    for (const QUrl& url : e->mimeData()->urls()) {
        if (url.isLocalFile()) {
            e->acceptProposedAction();
            return;
        }
    }
}

void MediaPlayerTool::dropEvent(QDropEvent* e)
{
    QStringList paths;
    for (const QUrl& url : e->mimeData()->urls()) {
        if (!url.isLocalFile()) continue;
        const QFileInfo info(url.toLocalFile());
        // Only existing regular files are kept. Directories and remote URLs are dropped, and the
        // drop is accepted only when at least one file remains.
        if (info.isFile()) paths << info.absoluteFilePath();
    }
    if (paths.isEmpty()) return;
    e->acceptProposedAction();
    addFiles(paths);
}

TOVIK_TOOL(media_player, MediaPlayerTool)
