#pragma once
#include "logic/system/system_tool.h"
#include <QWidget>
#include <functional>

class ProcessRunner;
class ToolTile;

// Sixteen square tiles that start the system's own administration programs:
// on Linux the first installed of each tile's equivalents, our own tool where
// we have one, or nothing (the tile is greyed out).
class SystemTool : public QWidget {
    Q_OBJECT
public:
    explicit SystemTool(QWidget* parent = nullptr);
    // For tests: where programs start and how "installed" is decided; the
    // tiles are re-evaluated.
    void setLauncher(ProcessRunner* runner, std::function<bool(const QString&)> installed);
    void launch(int index);
    bool isAvailable(int index) const;

private:
    void refreshTiles();
    std::optional<system_tool::Plan> planFor(int index) const;

    QList<ToolTile*> tiles_;
    ProcessRunner* runner_;
    std::function<bool(const QString&)> installed_;
};
