/*
 * Edits one colour through a hex field and six sliders, three RGB and three HSL, and shows it as a
 * swatch and three value rows. The colour lives in rgb_ and hsl_ as unrounded doubles. Each edit
 * handler writes the changed side, recomputes the other side from it and calls refresh, which
 * pushes all six values back to the sliders with signals blocked and rewrites the swatch and rows.
 * ChannelSlider keeps each slider in hundredths so a model value is not snapped to whole numbers.
 */
#include "tools/design/color_picker.h"
#include "core/Dimensions.h"
#include "core/AppTheme.h"
#include "ui/kit/ScreenFrame.h"
#include "ui/kit/Labels.h"
#include "tools/ToolBuilders.h"
#include "ui/kit/ColorSwatch.h"
#include "ui/kit/FocusSlider.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/Snackbar.h"
#include "ui/kit/ResultArea.h"
#include "ui/kit/Surfaces.h"
#include "ui/kit/ValueRow.h"
#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

// One channel: its letter, a continuous slider (hundredths of a unit, so a
// value set from the model is not snapped to whole numbers) tinted in the
// channel's hue, and the rounded value.
class ChannelSlider : public QWidget {
public:
    // Slider steps per unit: a 255 maximum gives the range 0 to 25500, and 127.5 sits at 12750.
    static constexpr int kScale = 100;

    ChannelSlider(const QString& letter, int hue, int saturation, double maximum, QWidget* parent)
        : QWidget(parent), hue_(hue), saturation_(saturation), maximum_(maximum)
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(QMargins());
        layout->setSpacing(12);
        auto* label = new QLabel(letter, this);
        label->setFixedWidth(16);
        QFont lf = label->font();
        lf.setWeight(QFont::DemiBold);
        label->setFont(lf);
        slider_ = new FocusSlider(Qt::Horizontal, this);
        slider_->setRange(0, int(maximum * kScale));
        // Arrow keys move one whole unit and page keys ten, though the range is in hundredths.
        slider_->setSingleStep(kScale);
        slider_->setPageStep(kScale * 10);
        slider_->setAccessibleName(letter);
        value_ = new QLabel(this);
        value_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Wide enough for four digits in the bold font, which covers the largest value, 360.
        value_->setFixedWidth(QFontMetrics(lf).horizontalAdvance(QStringLiteral("0000")) + 4);
        value_->setFont(lf);
        layout->addWidget(label);
        layout->addWidget(slider_, 1);
        layout->addWidget(value_);
        tint();
    }
    QSlider* slider() const { return slider_; }
    double value() const { return slider_->value() / double(kScale); }
    // Shows a model value without emitting anything; outside the range the
    // handle stays at the nearest end.
    void display(double v)
    {
        // Blocking keeps valueChanged from reaching onSliderMoved, which would read the
        // hundredth-rounded position back into the model.
        const QSignalBlocker block(slider_);
        // Clamped first, then rounded to a hundredth: -3 sits at 0, and 127.456 becomes 12746.
        slider_->setValue(int(std::lround(std::clamp(v, 0.0, maximum_) * kScale)));
        // The label rounds the unclamped value, so it can show a number the handle cannot reach.
        value_->setText(QString::number(color_picker::roundHalfAway(v)));
    }

protected:
    void changeEvent(QEvent* e) override
    {
        // Retints when the palette or style changes, so a theme switch picks the matching tone.
        if (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange) tint();
        QWidget::changeEvent(e);
    }

private:
    void tint()
    {
        // The channel hue at a tone that reads on the current background; the
        // geometry repeats the application style sheet's slider.
        const bool light = AppThemes::current().light;
        // HSL lightness 110 of 255 on a light theme, 165 on a dark one.
        const QString colour = QColor::fromHsl(hue_, saturation_, light ? 110 : 165).name();
        const QString sheet = QStringLiteral(
            "QSlider::sub-page:horizontal { height: 4px; border-radius: 2px; background: %1; }"
            "QSlider::handle:horizontal { width: 20px; height: 20px; margin: -8px 0px; border-radius: 10px; background: %1; }")
                                  .arg(colour);
        // Setting an equal sheet would still re-polish the slider, so only a changed sheet is
        // applied.
        if (slider_->styleSheet() != sheet) slider_->setStyleSheet(sheet);
    }
    QSlider* slider_;
    QLabel* value_;
    int hue_, saturation_;
    double maximum_;
};

ColorPickerTool::ColorPickerTool(QWidget* parent) : QWidget(parent)
{
    hsl_ = color_picker::hslFromRgb(rgb_);
    ScreenFrame* form = ScreenFrame::fill(this, 600);
    QVBoxLayout* column = form->column();
    QWidget* content = form->content();

    preview_ = new ColorSwatch(content);
    preview_->setObjectName(QStringLiteral("preview"));
    column->addWidget(preview_);

    auto* hexRow = new QHBoxLayout;
    hexRow->setSpacing(12);
    auto* hexLabel = new QLabel(QStringLiteral("HEX"), content);
    hexLabel->setProperty("textStyle", QStringLiteral("subtitle"));
    hexInput_ = new QLineEdit(content);
    hexInput_->setObjectName(QStringLiteral("hexInput"));
    hexInput_->setFont(monospaceFont(12));
    // "#" before the digits and the copy button at the end, both inside the field.
    hexHash_ = new QLabel(QStringLiteral("#"), hexInput_);
    hexHash_->setProperty("textStyle", QStringLiteral("secondary"));
    hexHash_->setFont(hexInput_->font());
    copyHex_ = makeIconButton(QStringLiteral("content_copy"), QStringLiteral("复制"), hexInput_, 30, 16);
    copyHex_->setObjectName(QStringLiteral("copyHex"));
    copyHex_->setCursor(Qt::PointingHandCursor);
    // The left margin clears the hash label plus 2 px; the right 34 px clears the 30 px copy
    // button and the 4 px gap eventFilter leaves.
    hexInput_->setTextMargins(hexHash_->sizeHint().width() + 2, 0, 34, 0);
    // The filter positions the hash and the copy button inside the field.
    hexInput_->installEventFilter(this);
    hexRow->addWidget(hexLabel);
    hexRow->addWidget(hexInput_, 1);
    column->addLayout(hexRow);
    connect(hexInput_, &QLineEdit::textEdited, this, &ColorPickerTool::onHexEdited);
    connect(copyHex_, &QToolButton::clicked, this,
            [this] { copyWithNotice(this, QLatin1Char('#') + color_picker::hex(rgb_).toUpper()); });

    struct SliderSpec {
        const char* name;
        QString letter;
        int hue, saturation;
        double maximum;
    };
    // Indexes 0 to 2 are R, G, B and 3 to 5 are H, S, L; onSliderMoved and refresh depend on this
    // order. L's zero saturation tints it grey.
    const SliderSpec specs[6] = {
        {"sliderR", QStringLiteral("R"), 0, 200, 255},   {"sliderG", QStringLiteral("G"), 120, 160, 255},
        {"sliderB", QStringLiteral("B"), 220, 200, 255}, {"sliderH", QStringLiteral("H"), 30, 220, 360},
        {"sliderS", QStringLiteral("S"), 275, 150, 100}, {"sliderL", QStringLiteral("L"), 0, 0, 100},
    };
    // Group 0 builds the card for sliders 0 to 2, group 1 the card for 3 to 5.
    for (int group = 0; group < 2; ++group) {
        auto* card = new CardBox(content);
        auto* cl = new QVBoxLayout(card);
        cl->setContentsMargins(Dimensions::kPanelPadding);
        cl->setSpacing(8);
        cl->addWidget(makeSectionTitle(group == 0 ? QStringLiteral("RGB") : QStringLiteral("HSL"), card));
        for (int i = group * 3; i < group * 3 + 3; ++i) {
            const SliderSpec& s = specs[i];
            sliders_[i] = new ChannelSlider(s.letter, s.hue, s.saturation, s.maximum, card);
            sliders_[i]->setObjectName(QLatin1String(s.name));
            cl->addWidget(sliders_[i]);
            connect(sliders_[i]->slider(), &QSlider::valueChanged, this, [this, i] { onSliderMoved(i); });
        }
        column->addWidget(card);
    }

    auto* values = new CardBox(content);
    auto* vl = new QVBoxLayout(values);
    vl->setContentsMargins(Dimensions::kPanelPadding);
    vl->setSpacing(2);
    vl->addWidget(makeSectionTitle(QStringLiteral("颜色值"), values));
    hexRow_ = new ValueRow(QStringLiteral("HEX"), {}, values);
    hexRow_->setObjectName(QStringLiteral("hexValue"));
    rgbRow_ = new ValueRow(QStringLiteral("RGB"), {}, values);
    rgbRow_->setObjectName(QStringLiteral("rgbValue"));
    hslRow_ = new ValueRow(QStringLiteral("HSL"), {}, values);
    hslRow_->setObjectName(QStringLiteral("hslValue"));
    for (ValueRow* row : {hexRow_, rgbRow_, hslRow_}) {
        row->setMonospace(true);
        row->setLabelWidth(48);
        vl->addWidget(row);
    }
    column->addWidget(values);
    column->addStretch(1);

    // refresh never writes the hex field, so it is filled here once.
    syncHexField();
    refresh();
}

// The overlays have no layout, so each resize or show of the field places them again: the hash 12
// px from the left at full height, the button 4 px from the right edge and centred vertically.
bool ColorPickerTool::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == hexInput_ && (e->type() == QEvent::Resize || e->type() == QEvent::Show)) {
        const QRect r = hexInput_->rect();
        hexHash_->setGeometry(12, 0, hexHash_->sizeHint().width(), r.height());
        copyHex_->move(r.width() - copyHex_->width() - 4, (r.height() - copyHex_->height()) / 2);
    }
    return QWidget::eventFilter(watched, e);
}

void ColorPickerTool::onHexEdited(const QString& text)
{
    // Keep only hex digits, at most six: a pasted "#FF5722" becomes "FF5722".
    QString digits;
    // Scans left to right and stops at six digits, so "#ff5722aa" keeps "ff5722".
    for (const QChar c : text) {
        if (digits.size() == 6) break;
        const char16_t u = c.unicode();
        if ((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F')) digits += c;
    }
    // Only a filtered text is written back; the cursor keeps its offset, capped at the new length.
    if (digits != text) {
        const int cursor = std::min<int>(hexInput_->cursorPosition(), int(digits.size()));
        hexInput_->setText(digits);
        hexInput_->setCursorPosition(cursor);
    }
    const std::optional<color_picker::Rgb> rgb = color_picker::parseHexField(digits);
    // Input that parseHexField rejects leaves the model and the other widgets unchanged.
    if (!rgb) return;
    rgb_ = *rgb;
    hsl_ = color_picker::hslFromRgb(rgb_);
    // No syncHexField here, so lowercase digits are not rewritten to upper case while typing.
    refresh();  // the field keeps the text as typed
}

void ColorPickerTool::onSliderMoved(int index)
{
    // Only the moved value is read back from its slider: the others stay the
    // unrounded model values, not the slider positions (hundredths).
    const double v = sliders_[index]->value();
    switch (index) {
    case 0: rgb_.r = v; break;
    case 1: rgb_.g = v; break;
    case 2: rgb_.b = v; break;
    case 3: hsl_.h = v; break;
    case 4: hsl_.s = v; break;
    case 5: hsl_.l = v; break;
    }
    // The moved side leads: an RGB move recomputes HSL, an HSL move recomputes RGB.
    if (index < 3) hsl_ = color_picker::hslFromRgb(rgb_);
    else rgb_ = color_picker::rgbFromHsl(hsl_);
    // The hex field follows slider moves, unlike hex edits; refresh then resets every slider, the
    // moved one included, without signals.
    syncHexField();
    refresh();
}

void ColorPickerTool::syncHexField()
{
    // setText does not emit textEdited, so this write is not taken as typing.
    hexInput_->setText(color_picker::hex(rgb_).toUpper());
}

void ColorPickerTool::refresh()
{
    // Same order as sliders_, so channels[i] goes to slider i.
    const double channels[6] = {rgb_.r, rgb_.g, rgb_.b, hsl_.h, hsl_.s, hsl_.l};
    for (int i = 0; i < 6; ++i) sliders_[i]->display(channels[i]);
    // Each channel rounds half away from zero, so 127.5 shows as 128.
    preview_->setColor(QColor(color_picker::roundHalfAway(rgb_.r), color_picker::roundHalfAway(rgb_.g),
                              color_picker::roundHalfAway(rgb_.b)));
    hexRow_->setValue(QLatin1Char('#') + color_picker::hex(rgb_).toUpper());
    rgbRow_->setValue(color_picker::rgbString(rgb_));
    hslRow_->setValue(color_picker::hslString(hsl_));
}

TOVIK_TOOL(color_picker, ColorPickerTool)
