/*
 * Runs the random cinema screen as three stacked pages: the enabled categories from the remote
 * media types, a paged grid of one category's sources, and a viewer that asks a source's API for
 * one media address and shows it as a picture or a video. A LoadRunner holds the current load:
 * begin starts one and cancel ends it. The API request, the picture download and the worker
 * parsing and decoding are all tied to that load, so a refresh or leaving the viewer drops the old
 * work. updateViewer derives the viewer's state from loading_, error_, address_, isVideo_ and
 * pictureBytes_, so each step sets these first.
 */
#include "tools/image/random_cinema/random_cinema.h"
#include "core/AppTheme.h"
#include "core/Dimensions.h"
#include "core/Icons.h"
#include "logic/image/random_cinema.h"
#include "platform/MediaEngine.h"
#include "platform/MpvEngine.h"
#include "service/HttpService.h"
#include "service/RemoteConfigService.h"
#include "tools/ToolBuilders.h"
#include "tools/image/media_player/media_common.h"
#include "tools/image/random_cinema/category_card.h"
#include "tools/image/random_cinema/cinema_common.h"
#include "tools/image/random_cinema/cinema_picture.h"
#include "tools/image/random_cinema/cinema_video.h"
#include "tools/image/random_cinema/source_card.h"
#include "tools/image/random_cinema/tile_grid_layout.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/Chip.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/LoadRunner.h"
#include "ui/kit/Snackbar.h"
#include "ui/kit/StateView.h"
#include "ui/kit/Surfaces.h"
#include "ui/kit/WorkerRunner.h"
#include <QDateTime>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

using namespace cinemaui;  // the screen's pieces, sizes and caps

namespace {

// These are the texts that the viewer's error state shows for the two ways a load can fail.
QString connectFailure() { return QStringLiteral("Exception: 无法连接到媒体源"); }
QString extractFailure() { return QStringLiteral("Exception: 无法从响应中提取媒体链接"); }

// Plain text makes names from the remote config show literally rather than as rich text.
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
    // The caller appends the title and actions after the back button, then adds the row to its
    // page.
    row->addWidget(*back);
    return row;
}

// Each page is a padded vertical layout, returned through the pointer so the caller can fill it.
QWidget* pageWidget(QWidget* parent, QVBoxLayout** layout)
{
    auto* page = new QWidget(parent);
    *layout = new QVBoxLayout(page);
    (*layout)->setContentsMargins(Dimensions::kPanelPadding);
    (*layout)->setSpacing(12);
    return page;
}

}  // namespace

// A null factory falls back to an mpv engine using the media player's proxy; every video asks the
// factory for a fresh engine.
RandomCinemaTool::RandomCinemaTool(EngineFactory engines, QWidget* parent)
    : QWidget(parent), engines_(std::move(engines)), net_(new QNetworkAccessManager(this)),
      loads_(new LoadRunner(this))
{
    if (!engines_)
        engines_ = [] { return new MpvEngine(MpvEngine::Options{QString(), mediaui::engineProxy()}); };
    // The manager follows the app's proxy settings for API requests, thumbnails and downloads
    // alike.
    HttpService::applyProxyTo(net_);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(QMargins());
    // showView uses int(view) as the page index, so the three pages must be added in the order of
    // View's values: categories, subcategories, viewer.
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
    // Constructed with the grid as parent, the layout becomes the grid's layout, which
    // buildCategories later reaches through layout().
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
    // goToPage ignores pages outside 1..pageCount, and buildSources disables these buttons at the
    // ends.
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
    // The picture and the video holder share one stack, which finishLoad and updateViewer switch
    // between.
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

    // A config change rebuilds the categories only while they show and are not mid-refresh; during
    // a refresh, refreshMediaTypes's callback rebuilds them.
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

// Null whenever no video is open, including while a picture shows.
MediaEngine* RandomCinemaTool::player() const { return video_ ? video_->engine() : nullptr; }

void RandomCinemaTool::showView(View view)
{
    if (view != View::viewer) loads_->cancel();  // a load lives only while the viewer shows
    view_ = view;
    pages_->setCurrentIndex(int(view));
}

// Rebuilds the category cards from the current media types, keeping only enabled entries. With no
// types loaded or none enabled, the empty state with its refresh action shows.
void RandomCinemaTool::buildCategories()
{
    categories_.clear();
    if (const auto& types = RemoteConfigService::instance().mediaTypes())
        for (const MediaCategory& c : types->categories)
            if (c.enabled) categories_ << c;

    auto* grid = categoriesGrid_->layout();
    // Each old card is deleted with its layout item, and the onClick lambda holding the old index
    // goes with it.
    while (QLayoutItem* item = grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (int i = 0; i < categories_.size(); ++i) {
        auto* card = new CategoryCard(categories_.at(i), categoriesGrid_);
        card->setObjectName(QStringLiteral("category%1").arg(i));
        // goToCategory checks the captured index against categories_ once more.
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
    // The result itself is ignored: buildCategories reads whatever the service now holds, and that
    // ends the loading state either way.
    RemoteConfigService::instance().fetchMediaTypes(this, [this](const std::optional<MediaTypes>&) { buildCategories(); });
}

void RandomCinemaTool::goToCategory(int index)
{
    if (index < 0 || index >= categories_.size()) return;
    category_ = categories_.at(index);
    // A newly chosen category always opens at its first page.
    page_ = 1;
    buildSources();
    showView(View::subcategories);
}

void RandomCinemaTool::goToPage(int page)
{
    const int pages = random_cinema::pageCount(int(category_.subcategories.size()));
    // Choosing the current page again is ignored, so the grid is not rebuilt for nothing.
    if (page < 1 || page > pages || page == page_) return;
    page_ = page;
    buildSources();
}

// Rebuilds the title, the page caption, the current page's source cards and the pager chips from
// category_ and page_; page_ must already lie in 1..pageCount.
void RandomCinemaTool::buildSources()
{
    const int count = int(category_.subcategories.size());
    const int pages = random_cinema::pageCount(count);
    categoryTitle_->setText(category_.name);
    pageText_->setText(QStringLiteral("%1 / %2").arg(page_).arg(pages));
    pageText_->setVisible(pages > 1);

    auto* grid = sourcesGrid_->layout();
    while (QLayoutItem* item = grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // pageSlice gives the first index and the count shown on page_. The cards keep absolute
    // indices into subcategories, so goToViewer needs no page arithmetic.
    const auto [first, shown] = random_cinema::pageSlice(count, page_);
    for (int i = first; i < first + shown; ++i) {
        auto* card = new SourceCard(category_.subcategories.at(i), net_, sourcesGrid_);
        card->setObjectName(QStringLiteral("source%1").arg(i));
        card->onClick = [this, i] { goToViewer(i); };
        grid->addWidget(card);
    }

    // With a single page, both the pager and the page caption are hidden.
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
    // The index is checked again in case the subcategories changed since the card was built.
    if (index < 0 || index >= category_.subcategories.size()) return;
    subcategory_ = category_.subcategories.at(index);
    sourceTitle_->setText(subcategory_.name);
    showView(View::viewer);
    loadMedia();
}

// Clears everything the previous media left behind, deleting any video and its engine; loading_ is
// left for the caller to set.
void RandomCinemaTool::clearViewer()
{
    releaseVideo();
    pictureBytes_.clear();
    error_.clear();
    address_.clear();
    isVideo_ = false;
}

void RandomCinemaTool::loadMedia()
{
    // Refresh and retry arrive from signals, and a load only runs while the viewer shows.
    if (view_ != View::viewer) return;
    // Whatever the previous load still does ends here: its requests and the
    // picture's download are aborted, its parsing and decoding dropped.
    QObject* load = loads_->begin();
    clearViewer();
    loading_ = true;
    const QString apiUrl = subcategory_.apiUrl.trimmed();
    if (apiUrl.isEmpty()) {
        // Nothing to ask: the viewer says so instead of loading for ever.
        loads_->cancel();
        loading_ = false;
        updateViewer();
        return;
    }
    updateViewer();
    if (!random_cinema::isWebAddress(apiUrl)) {
        // Only http and https sources are asked; a document naming a local
        // file or another scheme gets the failure of an unreachable source.
        loads_->cancel();
        failLoad(connectFailure());
        return;
    }

    HttpService::RequestOptions options;
    options.decodeJson = false;  // decoded off the UI thread below
    // Statuses of 400 and up count as failures, which the callback reports as an unreachable
    // source.
    options.rejectFromStatus = 400;
    options.headersOnlyWhen = [](const QByteArray& contentType) {
        // Neither JSON nor text: the reply is the item itself, and only its
        // final address counts; a video would otherwise be read whole.
        const QByteArray type = contentType.toLower();
        return !type.contains("json") && !type.contains("text");
    };
    QNetworkRequest request{QUrl(apiUrl)};
    // The request is tied to load, so a newer load or leaving the viewer ends it before its
    // callback runs.
    HttpService::send(net_, request, options, load, [this, load](const HttpOutcome& outcome) {
        if (!outcome.ok()) return failLoad(connectFailure());
        const HttpResponse& r = *outcome.response;
        const QString contentType = QString::fromLatin1(r.header("Content-Type"));
        const QString finalUrl = r.url.toString();
        // Copies are captured so that the worker does not touch the response.
        const QByteArray body = r.body;
        // The address is found on a worker under the same load, so a superseded load's result is
        // dropped; a missing address and the worker's failure callback both end as the extraction
        // failure.
        loads_->run(
            load, [contentType, finalUrl, body] { return random_cinema::mediaAddress(contentType, finalUrl, nullptr, body); },
            [this](const std::optional<QString>& address) {
                if (!address) return failLoad(extractFailure());
                finishLoad(*address);
            },
            [this](const QString&) { failLoad(extractFailure()); });
    });
}

// In updateViewer an error wins over the empty state, so the message stays until the next load
// clears error_.
void RandomCinemaTool::failLoad(const QString& message)
{
    loading_ = false;
    error_ = message;
    updateViewer();
}

void RandomCinemaTool::finishLoad(const QString& address)
{
    // Whether the media is a video is decided from the category id together with the address.
    isVideo_ = random_cinema::isVideo(category_.id, address);
    address_ = address;
    loading_ = false;
    if (isVideo_) {
        // Each video gets a fresh engine from the factory; the CinemaVideo owns it, and
        // clearViewer deletes both.
        video_ = new CinemaVideo(engines_(), videoHolder_);
        videoLayout_->addWidget(video_);
        mediaStack_->setCurrentWidget(videoHolder_);
    }
    updateViewer();
    if (isVideo_)
        video_->open(address);  // after the view shows: a GL view makes its context when first shown
    else
        loadPicture(address, loads_->current());
}

void RandomCinemaTool::loadPicture(const QString& address, QObject* load)
{
    // pictureBytes_ stays empty until decoding succeeds, which keeps the download button disabled
    // meanwhile.
    picture_->showLoading();
    QNetworkReply* reply = net_->get(mediaRequest(address));
    // The download belongs to the load: a newer load or leaving the viewer
    // deletes the reply (aborting it) and its connections with it.
    reply->setParent(load);
    connect(reply, &QNetworkReply::downloadProgress, load, [this, reply](qint64 received, qint64 total) {
        // A declared or received size over kMaxPictureBytes aborts the reply; a declared 100 MiB
        // aborts on the first progress report, and finished then shows the failure.
        if (received > kMaxPictureBytes || total > kMaxPictureBytes) return reply->abort();
        picture_->setProgress(received, total);
    });
    connect(reply, &QNetworkReply::finished, load, [this, reply, load] {
        // deleteLater rather than delete, because the reply is still read below.
        reply->deleteLater();
        // A reply without an HTTP status gives 0 and so passes the status check.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError || status >= 400) return picture_->showFailed();
        const QByteArray bytes = reply->readAll();
        loads_->run(load, [bytes] { return decodeForDisplay(bytes, kMaxShownSide); },
                    [this, bytes](const QImage& image) {
                        // A null image means the bytes did not decode into a picture.
                        if (image.isNull()) return picture_->showFailed();
                        pictureBytes_ = bytes;  // what "下载" saves: the picture shown, not a new one
                        picture_->showImage(image);
                        // Now that pictureBytes_ is set, updateViewer enables the download button.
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
    // Order matters: loading hides any error, and an error hides the empty state.
    if (loading_) {
        viewerState_->showLoading(QStringLiteral("正在加载媒体..."));
    } else if (!error_.isEmpty()) {
        viewerState_->showError(error_);
    } else if (address_.isEmpty()) {
        viewerState_->showEmpty(QStringLiteral("无内容"));
    } else {
        // Without a video widget the picture page shows, even if isVideo_ is set.
        mediaStack_->setCurrentWidget(isVideo_ && video_ ? videoHolder_ : static_cast<QWidget*>(picture_));
        viewerState_->showContent();
    }
    // A picture can be saved only once its bytes have decoded; a video needs only its address.
    downloadButton_->setEnabled(!address_.isEmpty() && (isVideo_ || !pictureBytes_.isEmpty()));
}

void RandomCinemaTool::goBack()
{
    // Playback stops on both paths; from the viewer, clearViewer then deletes the video.
    if (video_) video_->stop();
    if (view_ == View::viewer) {
        loads_->cancel();
        clearViewer();
        // The picture is reset so the next source does not open on the previous image.
        picture_->showLoading();
        loading_ = false;
        updateViewer();
        showView(View::subcategories);
    } else if (view_ == View::subcategories) {
        // Going back to the categories rebuilds them so that config changes made meanwhile show.
        buildCategories();
        showView(View::categories);
    }
}

QString RandomCinemaTool::downloadFolder() const
{
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    // mkpath creates the Downloads folder if it is missing; without one, or if it cannot be made,
    // files go to the temp folder.
    if (!downloads.isEmpty() && QDir().mkpath(downloads)) return downloads;
    return QDir::tempPath();
}

void RandomCinemaTool::downloadMedia()
{
    if (address_.isEmpty()) return;
    // A source with an empty id has its files named after "media".
    const QString id = subcategory_.id.isEmpty() ? QStringLiteral("media") : subcategory_.id;
    const QString name = random_cinema::downloadFileName(id, QDateTime::currentMSecsSinceEpoch(), isVideo_);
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
    // One runner per save, so a second "下载" does not drop the first one's notice.
    auto* saver = new WorkerRunner(this);
    // Writing runs on a worker. QSaveFile replaces path only on commit, so a failed write leaves
    // no partial file there.
    saver->run(
        [bytes, path]() -> QString {
            QSaveFile file(path);
            if (!file.open(QIODevice::WriteOnly)) return file.errorString();
            if (file.write(bytes) != bytes.size()) return file.errorString();
            if (!file.commit()) return file.errorString();
            return {};
        },
        [this, saver, path](const QString& error) {
            saver->deleteLater();
            if (error.isEmpty())
                noticeSaved(this, path);
            else
                noticeFailed(this, error);
        });
}

void RandomCinemaTool::downloadVideo(const QString& url, const QString& path)
{
    // The file is shared by both lambdas and lives as long as either connection holds it.
    auto file = std::make_shared<QSaveFile>(path);
    if (!file->open(QIODevice::WriteOnly)) return noticeFailed(this, file->errorString());
    QNetworkReply* reply = net_->get(mediaRequest(url));
    reply->setParent(this);  // closing the screen aborts the download; the partial file is dropped
    connect(reply, &QNetworkReply::readyRead, this, [reply, file] {
        // Each chunk is written as it arrives, so the video is not held whole in memory; a short
        // write aborts the reply, which then finishes with an error.
        const QByteArray chunk = reply->readAll();
        if (file->write(chunk) != chunk.size()) reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, file] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        QString error;
        // An HTTP error status is reported first; after an abort caused by a short write, the
        // file's own error is reported instead of the network one.
        if (status >= 400)
            error = QStringLiteral("HTTP %1").arg(status);
        else if (reply->error() != QNetworkReply::NoError)
            error = file->error() != QFileDevice::NoError ? file->errorString() : reply->errorString();
        else {
            // Data still buffered at finish is written before the commit.
            const QByteArray rest = reply->readAll();
            if (file->write(rest) != rest.size() || !file->commit()) error = file->errorString();
        }
        if (!error.isEmpty()) {
            // cancelWriting discards the unfinished file, so nothing partial is left at path.
            file->cancelWriting();
            return noticeFailed(this, error);
        }
        noticeSaved(this, file->fileName());
    });
}

TOVIK_TOOL(random_cinema, RandomCinemaTool)
