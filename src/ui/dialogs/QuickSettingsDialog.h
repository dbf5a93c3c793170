#pragma once
#include <QWidget>

class ColorCircle;
class QCheckBox;
class QLabel;
class QSlider;
class QAbstractButton;
class QPropertyAnimation;

// The quick settings panel: a modal layer over the whole window whose 320-px
// panel slides in from the right edge with the five most used appearance
// settings. Every control writes through its setter at once; the panel
// redraws on every settings change. A tap on the dimmed area, Esc or the close
// button closes it.
class QuickSettingsDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPanelWidth = 320;
    // Opens the layer over the caller's window (one at a time) and returns it.
    static QuickSettingsDialog* open(QWidget* caller);

    void refresh();
    void close();
    QWidget* panel() const { return panel_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    explicit QuickSettingsDialog(QWidget* window);
    void build();
    void place(bool animate);

    QWidget* panel_;
    QList<QAbstractButton*> modeButtons_;
    QList<ColorCircle*> circles_;
    QSlider* opacity_ = nullptr;
    QLabel* opacityValue_ = nullptr;
    QCheckBox* pitchBlack_ = nullptr;
    QCheckBox* animations_ = nullptr;
    QPropertyAnimation* slide_ = nullptr;
    double dim_ = 0.0;
    bool closing_ = false;
};
