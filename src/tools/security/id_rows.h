#pragma once
#include <QString>

class QWidget;

namespace security {
// One identifier as selectable monospace text with a copy button.
QWidget* idRow(const QString& id, QWidget* parent);
}  // namespace security
