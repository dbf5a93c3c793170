#pragma once
#include "logic/life/weather.h"
#include <QWidget>

class BusySpinner;
class QLabel;
class QLineEdit;
class SpinnerButton;
class LoadRunner;
class GlyphLabel;
class QGridLayout;
namespace dailyui {
class ErrorCard;
}

// Current weather of one city, as a card with a copy button.
class WeatherTool : public QWidget {
    Q_OBJECT
public:
    explicit WeatherTool(QWidget* parent = nullptr);

private:
    void query();
    void setLoading(bool on);
    void showReading(const weather::Reading& r);
    void showError(const QString& text);

    QLineEdit* city_;
    SpinnerButton* button_;
    BusySpinner* spinner_;
    dailyui::ErrorCard* error_;
    QWidget* card_;
    GlyphLabel* icon_;
    QLabel* cityName_;
    QLabel* conditions_;
    QGridLayout* tiles_;
    QString copyText_;
    LoadRunner* loads_;
};
