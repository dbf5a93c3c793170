#pragma once
// Small pieces shared by the text tool screens.
#include <QString>

class QLabel;
class QPlainTextEdit;
class QWidget;
class ResultPanel;

namespace textui {

// The title row a text screen draws above its content.
QLabel* title(const QString& text, QWidget* parent);
// A plain-text editor `lines` lines high (0: free height) in `pointSize`.
QPlainTextEdit* editor(const QString& objectName, const QString& placeholder, int pointSize, int lines, QWidget* parent);
// A result panel with a caption and copy (no clear), `height` pixels high,
// hidden until it shows a result.
ResultPanel* resultPanel(const QString& caption, int height, QWidget* parent);
// Shows `text` in the panel, or hides the panel when the text is empty.
void showResult(ResultPanel* panel, const QString& text);

}  // namespace textui
