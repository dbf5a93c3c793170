#pragma once
#include <QWidget>

class QLineEdit;
class ResultPanel;
class SegmentedChoice;

// Large letters from a built-in bitmap font, drawn again on every edit and
// style change; an empty input leaves the last art on screen.
class AsciiArtTool : public QWidget {
    Q_OBJECT
public:
    explicit AsciiArtTool(QWidget* parent = nullptr);
    QString output() const { return output_; }

private:
    void generate();

    QLineEdit* editor_;
    SegmentedChoice* style_;
    ResultPanel* result_;
    QString output_;
};
