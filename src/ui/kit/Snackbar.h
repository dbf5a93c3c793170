#pragma once
#include <QString>

class QWidget;

// The transient notice at the bottom of the window. One per window: a new
// notice replaces the one showing.
namespace Snackbar {
void show(QWidget* anchor, const QString& text, int durationMs = 2000);
// The text showing in anchor's window now, or "" (for tests).
QString currentText(QWidget* anchor);
}  // namespace Snackbar

// The copy action shared by every tool: the text goes to the system clipboard
// and the notice "已复制" shows for one second.
void copyWithNotice(QWidget* anchor, const QString& text);
