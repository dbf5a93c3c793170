#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

// Size, place and texts of the taskbar widget's panel, as pure functions.
namespace taskbar_panel {

struct Options {
    int visibleCount = 5;  // metrics switched on
    bool compact = false;
    bool showLabels = true;
};

int panelHeight(bool compact);
// n tiles (n clamped to 1..5) of tile + label room, plus the margin.
int panelWidth(const Options& o);
// Labels show when asked for, except compact with more than three metrics.
bool labelsShown(const Options& o);
// Lower right corner of the work area, a margin away from its edges, never
// left of or above the work area.
QPoint positionWindow(const QRect& available, const QSize& size, bool compact);

QString formatSpeed(double bytesPerSecond);  // "0B/s", "1.5K/s", "2.00M/s", "1.00G/s"
QString cpuText(std::optional<double> percent);
QString temperatureText(std::optional<double> celsius);
QString fanText(std::optional<double> rpm);

}  // namespace taskbar_panel
