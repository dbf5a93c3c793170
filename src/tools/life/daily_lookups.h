#pragma once
// Pieces shared by the train, car and QQ lookup screens.
#include <QString>

class QBoxLayout;
class QLineEdit;
class QWidget;
class SpinnerButton;

namespace dailylookup {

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
