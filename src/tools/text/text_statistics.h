#pragma once
#include <QList>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QTimer;
class WorkerRunner;

// Live counts of the editor's text in eight cards; a tap on a card copies its
// value. Up to about 1 MB the counts follow every edit at once; a larger text
// is counted in a background job a moment after the typing pauses.
class TextStatisticsTool : public QWidget {
    Q_OBJECT
public:
    explicit TextStatisticsTool(QWidget* parent = nullptr);
    // The eight values as shown, in card order.
    QStringList values() const;

private:
    void recount();
    void show(const QList<QPair<QString, QString>>& pairs);

    QPlainTextEdit* editor_;
    QList<QLabel*> values_;
    QTimer* debounce_;
    WorkerRunner* runner_;
};
