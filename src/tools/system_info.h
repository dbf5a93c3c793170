#pragma once
#include "logic/hardware_info.h"
#include <QWidget>
#include <functional>
#include <memory>

class HardwareSource;
class QVBoxLayout;
class StateView;
class WorkerRunner;

// The machine's hardware and system facts in expandable cards: a basic card
// from Qt's own platform information and one card per section, gathered in a
// background job; everything can be copied as one text.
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

private:
    void showSections();

    StateView* state_;
    WorkerRunner* runner_;
    QVBoxLayout* cards_;
    SourceFactory factory_;
    QList<hwinfo::Row> basics_;
    QList<hwinfo::Section> sections_;
};
