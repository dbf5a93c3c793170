#pragma once
#include <QWidget>

class MediaEngine;
class QActionGroup;
class QHBoxLayout;
class QLabel;
class QSlider;
class QToolButton;

// The transport controls of one media engine, shared by the media player and
// the random cinema: the progress row (position, slider, duration) over the
// control row (previous, play or pause, next, volume icon and slider, the
// speed menu and whatever the screen adds at the end).
//
// The bar follows the engine's notifications by itself (progress, volume,
// playing); the screen tells it what only the screen knows (whether there is
// an item, a previous or a next one, the chosen speed).
class MediaControlBar : public QWidget {
    Q_OBJECT
public:
    MediaControlBar(MediaEngine* engine, QWidget* parent);

    // Previous and next are shown unless turned off (a single item).
    void setNavigationVisible(bool visible);
    void setNavigation(bool canPrevious, bool canNext);
    // Play or pause is enabled while there is an item.
    void setPlayable(bool playable);
    // The speed menu's label and check mark.
    void setSpeed(double speed);
    // Appends a widget to the control row, after the speed menu.
    void addTrailing(QWidget* widget);
    // Re-reads the engine's playing flag into the play button.
    void refreshPlaying();

signals:
    void previousRequested();
    void playRequested();
    void nextRequested();
    void speedChosen(double speed);

private:
    void updateProgress();
    void updateVolume(double volume);

    MediaEngine* engine_;
    QLabel* positionText_;
    QLabel* durationText_;
    QSlider* progress_;
    QToolButton* previousButton_;
    QToolButton* playButton_;
    QToolButton* nextButton_;
    QToolButton* volumeButton_;
    QSlider* volumeSlider_;
    QToolButton* speedButton_;
    QActionGroup* speedActions_;
    QHBoxLayout* controls_;
};

namespace mediaui {
// A round icon button of the player's control row; it takes no keyboard focus
// (Space and F belong to the screen, not to a focused button).
QToolButton* controlButton(const QString& glyph, const QString& tooltip, QWidget* parent, int size = 36, int glyphSize = 22);
// Changes a control button's glyph and tooltip; the glyph name is kept in the
// "glyph" property.
void setGlyph(QToolButton* button, const QString& glyph, const QString& tooltip);
// The application's custom proxy as "http://host:port" for the engine's
// streams, or "" when none is set.
QString engineProxy();
}  // namespace mediaui
