#pragma once
#include <QWidget>
#include <memory>

class Chip;
class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class WorkerRunner;
class TintedNote;
namespace regexui {
class MatchModel;
}

// Live regular-expression tester: every change of the pattern, the text or a
// flag reruns the match in the background (the newest run wins) and lists
// each match as a card with its position and groups. The list is virtual, so
// any number of matches scrolls smoothly; past the kernel's cap a note says
// that only the first matches are shown.
class RegexTool : public QWidget {
    Q_OBJECT
public:
    explicit RegexTool(QWidget* parent = nullptr);
    ~RegexTool() override;
    qsizetype matchCount() const;
    QString errorText() const;
    QListView* matchList() const { return list_; }

private:
    void runMatch();

    QLineEdit* pattern_;
    Chip* caseChip_;
    Chip* multilineChip_;
    Chip* dotAllChip_;
    QPlainTextEdit* text_;
    TintedNote* errorBox_;
    QLabel* count_;
    QLabel* truncatedNote_;
    QListView* list_;
    regexui::MatchModel* model_;
    WorkerRunner* runner_;
};
