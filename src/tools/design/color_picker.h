#pragma once
#include "logic/design/color_picker.h"
#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;
class ValueRow;
class ChannelSlider;
class ColorSwatch;

// The colour picker: one opaque colour edited as a hex code, RGB sliders and
// HSL sliders at once. The six numbers are kept unrounded; sliders are set
// from them without echoing back, so moving one slider never nudges the others
// through rounding.
class ColorPickerTool : public QWidget {
    Q_OBJECT
public:
    explicit ColorPickerTool(QWidget* parent = nullptr);
    color_picker::Rgb rgb() const { return rgb_; }
    color_picker::Hsl hsl() const { return hsl_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void onHexEdited(const QString& text);
    void onSliderMoved(int index);
    void syncHexField();
    void refresh();

    color_picker::Rgb rgb_{255, 87, 34};
    color_picker::Hsl hsl_;
    ColorSwatch* preview_;
    QLineEdit* hexInput_;
    QLabel* hexHash_;
    QToolButton* copyHex_;
    ChannelSlider* sliders_[6];
    ValueRow* hexRow_;
    ValueRow* rgbRow_;
    ValueRow* hslRow_;
};
