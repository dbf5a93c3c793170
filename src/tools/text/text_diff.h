#pragma once
#include <QWidget>

class QLabel;
class QListView;
class QPlainTextEdit;
class QStackedWidget;
class SpinnerButton;
class WorkerRunner;
class DiffRowModel;

// Two texts compared line by line in a background job; every line of both is
// listed, marked unchanged, removed or added. The rows live in a list view over
// a model with uniform row heights, so a result of 200 000 rows shows and
// scrolls at once.
class TextDiffTool : public QWidget {
    Q_OBJECT
public:
    explicit TextDiffTool(QWidget* parent = nullptr);
    int rowCount() const;
    // The row as shown: a two-character marker, then the line.
    QString rowText(int row) const;

private:
    void compare();
    void clearAll();
    void showHint(const QString& text, bool error);

    QPlainTextEdit* oldEdit_;
    QPlainTextEdit* newEdit_;
    SpinnerButton* compareButton_;
    QStackedWidget* resultStack_;
    QLabel* hint_;
    QListView* list_;
    DiffRowModel* model_;
    WorkerRunner* runner_;
};
