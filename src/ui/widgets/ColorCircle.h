#pragma once
#include <QAbstractButton>
#include <QList>

class QVariantAnimation;

// A round colour swatch. The selected one has a white ring, a white check mark
// and (optionally) a soft shadow in its own colour; selection fades over 200 ms.
class ColorCircle : public QAbstractButton {
    Q_OBJECT
public:
    ColorCircle(quint32 argb, int diameter, double ringWidth, int checkSize, bool shadow, QWidget* parent = nullptr);
    quint32 argb() const { return argb_; }
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    QSize sizeHint() const override;

    // The ten seed colours of the settings page (Material 500 shades): blue,
    // indigo, purple, pink, red, orange, amber, green, teal, cyan.
    static const QList<quint32>& seedPalette();
    // The six of the quick settings panel: blue, indigo, purple, pink, red, teal.
    static QList<quint32> quickPalette();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    quint32 argb_;
    int diameter_;
    double ring_;
    int check_;
    bool shadow_;
    bool selected_ = false;
    double progress_ = 0.0;
    QVariantAnimation* anim_;
};
