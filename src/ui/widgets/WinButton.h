#pragma once
#include <QAbstractButton>

class HoverFade;

// One of the three window buttons of the own title bar (46 x 32). The close
// button turns red with a white glyph under the pointer; the others take a
// faint tint. Hover colour animates over 120 ms.
class WinButton : public QAbstractButton {
    Q_OBJECT
public:
    enum Kind { Minimize, Maximize, Close };
    WinButton(Kind kind, QWidget* parent = nullptr);
    // Maximise button only: switches glyph and label between 最大化 and 还原.
    void setMaximized(bool maximized);
    QString label() const { return toolTip(); }
    QSize sizeHint() const override { return {46, 32}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    Kind kind_;
    bool maximized_ = false;
    HoverFade* hover_;
};
