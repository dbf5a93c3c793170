#pragma once
#include "class/MediaTypes.h"
#include <QByteArray>
#include <QPointer>
#include <QWidget>
#include <functional>

class MediaEngine;
class LoadRunner;
class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class QWidget;
class StateView;
namespace cinemaui {
class CinemaPicture;
class CinemaVideo;
}  // namespace cinemaui

// Browses the categories and sources of the media-types document and shows
// one random item of a source at a time: each load asks the source's address
// for a new item and shows the picture (pan and zoom) or plays the video,
// which can also be downloaded.
class RandomCinemaTool : public QWidget {
    Q_OBJECT
public:
    enum class View { categories, subcategories, viewer };
    // Makes the engine of each video; without one, videos play through libmpv.
    using EngineFactory = std::function<MediaEngine*()>;

    explicit RandomCinemaTool(EngineFactory engines = {}, QWidget* parent = nullptr);
    ~RandomCinemaTool() override;

    // Index into the enabled categories shown.
    void goToCategory(int index);
    void goToPage(int page);
    // Index into the category's sources.
    void goToViewer(int index);
    void goBack();
    void loadMedia();
    void downloadMedia();
    void refreshMediaTypes();

    View view() const { return view_; }
    int page() const { return page_; }
    bool isLoading() const { return loading_; }
    QString errorMessage() const { return error_; }
    QString mediaAddress() const { return address_; }
    bool isVideo() const { return isVideo_; }
    // The engine of the video showing, or null.
    MediaEngine* player() const;
    // The bytes of the picture showing (empty while none has loaded).
    QByteArray pictureBytes() const { return pictureBytes_; }
    // The client of every request of the screen (tests watch its replies).
    QNetworkAccessManager* network() const { return net_; }

private:
    void buildCategories();
    void buildSources();
    void showView(View view);
    void clearViewer();
    void failLoad(const QString& message);
    void finishLoad(const QString& address);
    void loadPicture(const QString& address, QObject* load);
    void releaseVideo();
    void updateViewer();
    void saveDownload(const QString& path);
    void downloadVideo(const QString& url, const QString& path);
    QString downloadFolder() const;

    EngineFactory engines_;
    QNetworkAccessManager* net_;
    // The viewer's loads: a newer one, or leaving the viewer, ends the one
    // before (its requests are aborted, its parsing and decoding dropped).
    LoadRunner* loads_;

    View view_ = View::categories;
    QList<MediaCategory> categories_;
    MediaCategory category_;
    MediaSubcategory subcategory_;
    int page_ = 1;
    bool loading_ = false;
    QString error_;
    QString address_;
    bool isVideo_ = false;
    QByteArray pictureBytes_;

    QStackedWidget* pages_;
    // Categories.
    StateView* categoriesState_;
    QWidget* categoriesGrid_;
    // Sources.
    QLabel* categoryTitle_;
    QLabel* pageText_;
    QWidget* sourcesGrid_;
    QWidget* pager_;
    QToolButton* previousPage_;
    QToolButton* nextPage_;
    QWidget* pageChips_;
    // Viewer.
    QLabel* sourceTitle_;
    QToolButton* refreshButton_;
    QToolButton* downloadButton_;
    StateView* viewerState_;
    QStackedWidget* mediaStack_;
    cinemaui::CinemaPicture* picture_;
    QWidget* videoHolder_;
    QVBoxLayout* videoLayout_;
    cinemaui::CinemaVideo* video_ = nullptr;
};
