#pragma once
#include <QPushButton>

class QToolButton;
class QVariantAnimation;

// The five looks of a push button. Each maps to one value of the application
// style sheet's `variant` property, so a typo is a compile error instead of a
// silent fall-back to the filled look.
enum class ButtonKind {
    Filled,    // the main action of a screen (primary colour)
    Tonal,     // secondary actions next to a filled one (secondary container)
    Outlined,  // less important actions (outline, primary text)
    Text,      // the least emphasis: dialogs, inline actions
    Danger,    // destructive actions (error colour)
};

// The style sheet's `variant` value of a kind: "filled", "tonal", ...
QString variantName(ButtonKind kind);

// A push button of the given kind. `glyph` is an icon-font name drawn before
// the text in the kind's content colour (and the disabled colour while
// disabled); it follows re-theming by itself. Keyboard focus shows a ring.
QPushButton* makeButton(ButtonKind kind, const QString& text, const QString& glyph = {}, QWidget* parent = nullptr);

// A flat round icon button (`size` square) with a glyph in the theme's icon
// colour; the tooltip doubles as its accessible name. Takes focus by Tab only
// and shows a ring while focused.
QToolButton* makeIconButton(const QString& glyph, const QString& tooltip, QWidget* parent, int size = 36,
                            int glyphSize = 20);
// Changes the glyph of a button made by makeIconButton (play/pause, mute).
void setIconButtonGlyph(QToolButton* button, const QString& glyph);

// A small indeterminate progress indicator: an arc in the primary colour that
// turns while running. Nothing is drawn while stopped (the size is kept, so
// layouts do not jump). With animations off in the settings it shows a still
// arc. The animation pauses while the widget is hidden.
class BusySpinner : public QWidget {
    Q_OBJECT
public:
    explicit BusySpinner(int size = 24, QWidget* parent = nullptr);
    void setRunning(bool running);
    bool isRunning() const { return running_; }
    // True while the arc actually turns (running, shown and animations on).
    bool isAnimating() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    void sync();
    QVariantAnimation* anim_;
    bool running_ = false;
    bool shown_ = false;
};

// A kit button whose glyph can turn into a busy arc while its action runs
// (setSpinning). The arc is drawn in the same content colour as the glyph and
// stands still when animations are off. makeButton() builds the same button.
class SpinnerButton : public QPushButton {
    Q_OBJECT
public:
    SpinnerButton(ButtonKind kind, const QString& text, const QString& glyph = {}, QWidget* parent = nullptr);

    ButtonKind kind() const { return kind_; }
    void setGlyph(const QString& glyph);
    QString glyph() const { return glyph_; }
    void setSpinning(bool on);
    bool isSpinning() const { return spinning_; }
    // True while the arc actually turns (spinning and animations on).
    bool isAnimating() const;

protected:
    void changeEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void refresh();
    ButtonKind kind_;
    QString glyph_;
    QVariantAnimation* spin_ = nullptr;  // created on first use
    bool spinning_ = false;
};
