#pragma once
#include "logic/system/system_info.h"
#include <QWidget>
#include <functional>
#include <memory>

class HardwareSource;
class QVBoxLayout;
class BusySpinner;
class StateView;
class WorkerRunner;

// The machine's hardware and system facts in expandable cards: a basic card
// from Qt's own platform information and one card per section. Each section
// is gathered in its own background job and its card appears as soon as it
// is ready, in the order they finish; everything can be copied as one text
// (sections in their fixed order).
class SystemInfoTool : public QWidget {
    Q_OBJECT
public:
    using SourceFactory = std::function<std::unique_ptr<HardwareSource>()>;
    explicit SystemInfoTool(QWidget* parent = nullptr);
    ~SystemInfoTool() override;
    // For tests: where the facts come from (the running system by default); gathers again.
    void setSourceFactory(SourceFactory factory);
    void refresh();
    bool isLoading() const;
    QString allText() const;

    // Titles of the cards shown, top to bottom (the basic card first).
    QStringList cardTitles() const;

private:
    void clearCards();
    void addSection(const system_info::Section& section);
    void sectionDone();

    StateView* state_;
    QList<WorkerRunner*> runners_;  // one per section
    BusySpinner* spinner_;
    QWidget* refreshButton_;
    QVBoxLayout* cards_;
    int pending_ = 0;
    SourceFactory factory_;
    QList<system_info::Row> basics_;
    QList<system_info::Section> sections_;
};
