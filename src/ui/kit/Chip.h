#pragma once
#include <QAbstractButton>

class HoverFade;

// A rounded chip: optional glyph and a label. Checkable chips fill with the
// secondary container colour while checked.
class Chip : public QAbstractButton {
    Q_OBJECT
public:
    Chip(const QString& glyph, const QString& label, QWidget* parent = nullptr, int height = 32);
    void setGlyphColorTone(int tone) { glyphTone_ = tone; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    QString glyph_;
    int height_;
    int glyphTone_ = -1;
    HoverFade* hover_;
};
