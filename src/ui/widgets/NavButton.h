#pragma once
#include <QAbstractButton>

class HoverFade;

// A navigation entry: glyph and label side by side (drawer row) or stacked
// (rail item, 10-pixel label). Highlighted while selected; tinted under the
// pointer (150 ms).
class NavButton : public QAbstractButton {
    Q_OBJECT
public:
    enum Shape { Row, Rail, Compact };
    NavButton(const QString& glyph, const QString& label, Shape shape, QWidget* parent = nullptr);
    // Glyph shown while selected (defaults to the normal glyph).
    void setSelectedGlyph(const QString& glyph) { selectedGlyph_ = glyph; }
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    QString label() const { return label_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    QString glyph_, selectedGlyph_, label_;
    Shape shape_;
    bool selected_ = false;
    HoverFade* hover_;
};
