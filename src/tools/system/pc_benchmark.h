#pragma once
#include "logic/system/pc_benchmark.h"
#include <QWidget>

class QVBoxLayout;
class SpinnerButton;
class WorkerRunner;

// Times six processor and memory workloads and a 1 MB disk round trip in a
// background job, then shows the score with its grade, the grade table and
// one card per result.
class PcBenchmarkTool : public QWidget {
    Q_OBJECT
public:
    explicit PcBenchmarkTool(QWidget* parent = nullptr);
    // Folder for the disk test's file (the system temporary folder by default).
    void setTempFolder(const QString& folder) { tempFolder_ = folder; }
    void start();
    bool isRunning() const;
    const QList<pc_benchmark::Result>& results() const { return results_; }
    int score() const { return score_; }

private:
    void showResults();

    SpinnerButton* startButton_;
    WorkerRunner* runner_;
    QWidget* resultBox_;
    QVBoxLayout* resultColumn_;
    QString tempFolder_;
    QList<pc_benchmark::Result> results_;
    int score_ = 0;
};
