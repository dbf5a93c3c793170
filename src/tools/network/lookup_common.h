#pragma once
#include <QWidget>
#include <functional>

class QLineEdit;
class QPushButton;
class QVBoxLayout;

// Pieces shared by the network lookup screens (IP, DNS, WeChat check, domain
// prices, search launcher).

// A line edit with a leading glyph and a hint.
QLineEdit* makeLookupField(const QString& glyph, const QString& hint, QWidget* parent);

// The query row: the field, stretched, and the filled button beside it at
// the field's height (40). Enter in the field and a click both run `query`
// (also while a query runs: the screens keep the newest one).
void addLookupRow(QVBoxLayout* column, QLineEdit* field, QPushButton* button, QObject* context,
                  const std::function<void()>& query);
