/*
 * Declares the weather widget: query() fetches a reading for the typed city, and showReading()
 * fills the card and its tile grid, keeping copyText_ for the copy button.
 */
#pragma once
#include "logic/life/weather.h"
#include <QWidget>

class QLabel;
class QLineEdit;
class SpinnerButton;
class LoadRunner;
class GlyphLabel;
class QGridLayout;
class StateView;

// Current weather of one city, as a card with a copy button.
class WeatherTool : public QWidget {
    Q_OBJECT
public:
    explicit WeatherTool(QWidget* parent = nullptr);

private:
    void query();
    void setLoading(bool on);
    void showReading(const weather::Reading& r);

    QLineEdit* city_;
    SpinnerButton* button_;
    StateView* status_;
    QWidget* card_;
    GlyphLabel* icon_;
    QLabel* cityName_;
    QLabel* conditions_;
    QGridLayout* tiles_;
    QString copyText_;
    LoadRunner* loads_;
};
