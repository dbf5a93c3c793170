#pragma once
#include "logic/image/media_player.h"
#include "tools/image/media_player/media_visuals.h"
#include <QPointer>
#include <QWidget>
#include <functional>

class DisplayWakeLock;
class MediaEngine;
class QActionGroup;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSlider;
class QStackedWidget;
class ElidedLabel;
class QToolButton;
class QVariantAnimation;
class QVBoxLayout;
class QScrollArea;
class MediaVisualArea;
class MediaControlBar;

// Plays local files and media URLs from a playlist that lives as long as the
// screen. Video shows in the engine's view; audio-only media shows one of
// three animated visualisations.
class MediaPlayerTool : public QWidget {
    Q_OBJECT
public:
    // Takes ownership of the engine; without one it plays through libmpv.
    explicit MediaPlayerTool(MediaEngine* engine = nullptr, QWidget* parent = nullptr);
    ~MediaPlayerTool() override;

    // Queues local files (or URLs given as text) as "打开文件" does and plays
    // the first of them.
    void addFiles(const QStringList& paths);
    void openUrl();
    void playIndex(int index);
    void playPrevious();
    void playNext();
    void removeAt(int index);
    void clearPlaylist();
    void setSpeed(double speed);
    void toggleFullScreen();
    void exitFullScreen();
    void tapPicture();
    void setVisualMode(visuals::Mode mode);

    const media_player::Queue& queue() const { return queue_; }
    double speed() const { return speed_; }
    bool isAudioOnly() const { return audioOnly_; }
    bool isFullScreen() const { return fullScreen_; }
    bool isVisualAnimating() const;
    visuals::Mode visualMode() const { return visualMode_; }
    const media_player::Spectrum& spectrum() const { return spectrum_; }
    bool wakeLockHeld() const;
    MediaEngine* engine() const { return engine_; }

    // Test hooks: the clock of the tap rule and the spectrum's seed.
    void setTapClock(std::function<qint64()> clockUs);
    void setSpectrumSeed(quint32 seed);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void openFile();
    void applyStep(const media_player::EngineStep& step);
    void refresh();
    QWidget* videoView();
    void rebuildPlaylist();
    void onPlaying(bool playing);
    void onVideoWidth(int width);
    void updateWakeLock();
    void setChromeHidden(bool hidden);

    MediaEngine* engine_;
    media_player::Queue queue_;
    media_player::TapTracker taps_;
    media_player::Spectrum spectrum_;
    double speed_ = 1.0;
    bool audioOnly_ = false;
    bool fullScreen_ = false;
    bool playlistShown_ = true;
    visuals::Mode visualMode_ = visuals::Mode::bars;

    QWidget* sourceBar_;
    QLineEdit* urlInput_;
    QStackedWidget* mediaArea_;
    QWidget* placeholder_;
    MediaVisualArea* visualArea_;
    QWidget* videoView_ = nullptr;
    ElidedLabel* nowPlaying_;
    MediaControlBar* controls_;
    QToolButton* visualButton_;
    QActionGroup* visualActions_;
    QToolButton* playlistToggle_;
    QToolButton* fullScreenButton_;
    QWidget* playlistPanel_;
    QLabel* playlistTitle_;
    QPushButton* clearButton_;
    QStackedWidget* playlistStack_;
    QWidget* rowsHost_;
    QVBoxLayout* rows_;
    QVariantAnimation* spectrumAnim_;
    DisplayWakeLock* wakeLock_;
    QList<QPointer<QWidget>> hiddenForFullScreen_;
    bool windowWasMaximized_ = false;
};
