#pragma once
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
class SegmentedChoice;
class SliderRow;

// 1 to 50 UUIDs of version 4 (random) or 1 (time-based, random node), in
// lower or upper case, with or without hyphens. Options apply to the next batch.
class UuidGeneratorTool : public QWidget {
    Q_OBJECT
public:
    explicit UuidGeneratorTool(QWidget* parent = nullptr);
    QStringList ids() const { return ids_; }

private:
    void generate();
    void copyAll();
    void showIds();

    SegmentedChoice* version_;
    QLabel* countCaption_;
    SliderRow* count_;
    QCheckBox* upper_;
    QCheckBox* hyphens_;
    QPushButton* copyAll_;
    QWidget* listCard_;
    QVBoxLayout* list_;
    QStringList ids_;
};
