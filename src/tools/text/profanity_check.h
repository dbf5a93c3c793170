#pragma once
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class ResultPanel;
class TintedNote;

// Finds the built-in sensitive words in the text on "检测": a banner with the
// total, the hits as chips and the masked text; results change only on "检测".
class ProfanityCheckTool : public QWidget {
    Q_OBJECT
public:
    explicit ProfanityCheckTool(QWidget* parent = nullptr);
    QString banner() const;
    QStringList hits() const { return hits_; }
    QString filtered() const { return filtered_; }

private:
    void check();

    QPlainTextEdit* editor_;
    TintedNote* banner_;
    QWidget* chips_;
    ResultPanel* result_;
    QStringList hits_;
    QString filtered_;
};
