/*
 * Maps a range of doubles onto an integer QSlider whose positions count steps from the minimum.
 * setValue converts a double to a position, and value() converts back and rounds to the digits the
 * step needs. Every slider move refreshes the value label and the accessible description and emits
 * valueChanged as a double. setRange rebuilds the positions and sizes the label to the widest
 * value, and setSuffix re-runs it so the label is measured again.
 */
#include "ui/kit/SliderRow.h"
#include "ui/kit/FocusSlider.h"
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QSlider>
#include <algorithm>
#include <cmath>

namespace {
constexpr int kValueWidth = 56;
}  // namespace

SliderRow::SliderRow(const QString& label, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    label_ = new QLabel(label, this);
    label_->setTextFormat(Qt::PlainText);
    label_->setMinimumWidth(96);
    slider_ = new FocusSlider(Qt::Horizontal, this);
    slider_->setAccessibleName(label);
    // The buddy lets the label's mnemonic move focus to the slider.
    label_->setBuddy(slider_);
    value_ = new QLabel(this);
    value_->setTextFormat(Qt::PlainText);
    value_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont f = value_->font();
    f.setWeight(QFont::DemiBold);
    value_->setFont(f);
    layout->addWidget(label_);
    layout->addWidget(slider_, 1);
    layout->addWidget(value_);
    // Moves from the mouse, the keys and setValue all arrive here, so the label and the signal
    // never disagree with the slider.
    connect(slider_, &QSlider::valueChanged, this, [this] {
        refreshText();
        emit valueChanged(value());
    });
    setRange(0, 100, 1);
}

int SliderRow::decimals() const
{
    // As many digits as the step needs: 1 -> 0, 0.5 -> 1, 0.25 -> 2.
    for (int d = 0; d < 6; ++d) {
        // For 0.25: d = 0 gives 0.25 and d = 1 gives 2.5, neither whole; d = 2 gives 25, so 2
        // digits.
        const double scaled = step_ * std::pow(10.0, d);
        if (std::abs(scaled - std::round(scaled)) < 1e-9 * std::max(1.0, scaled)) return d;
    }
    return 6;
}

void SliderRow::setRange(double minimum, double maximum, double step)
{
    // Read before the range changes, so the old value can be snapped into the new range
    // afterwards.
    const double keep = value();
    min_ = std::min(minimum, maximum);
    max_ = std::max(minimum, maximum);
    step_ = step > 0 ? step : 1;
    // For 0..1 with step 0.1, 10 positions (0 to 10); the epsilon keeps 9.9999999 from flooring to
    // 9.
    const int positions = int(std::floor((max_ - min_) / step_ + 1e-9));
    {
        // Signals are blocked while the slider is rebuilt, so clamping in between emits nothing;
        // the setValue below may emit the final value.
        const QSignalBlocker block(slider_);
        slider_->setRange(0, positions);
        slider_->setSingleStep(1);
        slider_->setPageStep(std::max(1, positions / 10));
    }
    // The value label is as wide as the widest value, so the slider never shifts.
    const QFontMetrics fm(value_->font());
    // The C locale always writes '.' and no group separators, matching valueText.
    const QLocale c = QLocale::c();
    const int wide = std::max(fm.horizontalAdvance(c.toString(min_, 'f', decimals()) + suffix_),
                              fm.horizontalAdvance(c.toString(max_, 'f', decimals()) + suffix_));
    // At least room for a typical "100 %", so the tracks of a column of rows line up.
    value_->setMinimumWidth(std::max(kValueWidth, wide + 2));
    // The label is refreshed after the blocked changes, since setValue emits nothing when the
    // position stays the same.
    setValue(keep);
    refreshText();
}

void SliderRow::setValue(double value)
{
    // NaN and infinities leave the value unchanged.
    if (!std::isfinite(value)) return;
    // For example, with minimum 0 and step 0.5, 1.3 becomes position lround(2.6) = 3, which reads
    // back as 1.5.
    slider_->setValue(int(std::lround((std::clamp(value, min_, max_) - min_) / step_)));
}

double SliderRow::value() const
{
    // Rounded to the step's digits so 0.1 steps give 0.3, not 0.30000000000000004.
    const double raw = min_ + slider_->value() * step_;
    const double scale = std::pow(10.0, decimals());
    return std::round(raw * scale) / scale;
}

void SliderRow::setSuffix(const QString& suffix)
{
    suffix_ = suffix;
    setRange(min_, max_, step_);
}

QString SliderRow::valueText() const { return QLocale::c().toString(value(), 'f', decimals()) + suffix_; }

void SliderRow::refreshText()
{
    value_->setText(valueText());
    // Screen readers get the same text as the label.
    slider_->setAccessibleDescription(valueText());
}

void SliderRow::setLabelWidth(int width)
{
    // Fixing the width lines up the sliders of rows that share it.
    label_->setMinimumWidth(width);
    label_->setMaximumWidth(width);
}
