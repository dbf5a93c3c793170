#pragma once
#include <QProxyStyle>

// The application's base style: Fusion with the theme's check boxes, radio
// buttons and switches (QCheckBox with the dynamic property switch = true),
// rounded translucent pop-ups (menus, tooltips, combo lists) and a 1 s tooltip
// delay. Colours come from AppThemes::current().
class TovikStyle : public QProxyStyle {
    Q_OBJECT
public:
    TovikStyle();

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    // The line edit's clear button is the icon font's "cancel" glyph in the
    // theme's secondary text colour (looked up when painted); the base
    // style would search the desktop's icon theme for it, which costs tens
    // of milliseconds on the first screen that has one.
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    void polish(QWidget* widget) override;
    using QProxyStyle::polish;

    // True for a check box drawn as a switch.
    static bool isSwitch(const QWidget* widget);
};
