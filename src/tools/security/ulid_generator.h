/*
 * Declares the ULID screen. ids() returns a copy of the batch from the last generate(), which is
 * empty before the first click.
 */
#pragma once
#include <QStringList>
#include <QWidget>

class QToolButton;
class QVBoxLayout;
class SegmentedChoice;

// 1, 5 or 10 ULIDs (millisecond time plus 80 secure random bits).
class UlidGeneratorTool : public QWidget {
    Q_OBJECT
public:
    explicit UlidGeneratorTool(QWidget* parent = nullptr);
    QStringList ids() const { return ids_; }

private:
    void generate();

    SegmentedChoice* count_;
    QToolButton* copyAll_;
    QVBoxLayout* list_;
    QStringList ids_;
};
