#pragma once
// Pieces shared by the train, car and QQ lookup screens.
#include "ui/kit/Glyph.h"
#include <QLabel>

class BusySpinner;
class QBoxLayout;
class QLineEdit;
class SpinnerButton;
namespace dailyui {
class ErrorCard;
}

namespace dailylookup {

// A plain-text label drawn in a theme tone (a price, a train code); the colour
// follows re-theming.
class ToneText : public QLabel {
public:
    ToneText(Tone tone, QWidget* parent);

protected:
    void changeEvent(QEvent* e) override;

private:
    void applyTone();
    Tone tone_;
};

// What a lookup form shows below itself: a centred spinner while a query
// runs, else the error card while there is a message. Children are named
// "spinner" and "errorCard" (its text "errorText").
class QueryStatus : public QWidget {
public:
    explicit QueryStatus(QWidget* parent);
    // Busy hides the error.
    void setBusy(bool on);
    void showError(const QString& text);
    void clear();
    bool hasError() const;

private:
    BusySpinner* spinner_;
    dailyui::ErrorCard* error_;
};

// A field with a leading glyph and the filled "查询" button beside it, added
// to `into`. The field is named "queryInput", the button "queryButton".
struct QueryRow {
    QLineEdit* field;
    SpinnerButton* button;
};
QueryRow addQueryRow(const QString& glyph, const QString& hint, QWidget* parent, QBoxLayout* into);

// A query button is disabled and spins while its query runs.
void setButtonBusy(SpinnerButton* button, bool on);

}  // namespace dailylookup
