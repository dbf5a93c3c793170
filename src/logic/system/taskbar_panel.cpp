/*
 * Pure geometry and text formatting for the taskbar metrics panel. Width and label visibility both
 * follow one Options value, positionWindow anchors the panel to the lower right of the work area,
 * and the text helpers format the readings, showing "--" when a reading is absent.
 */
#include "logic/system/taskbar_panel.h"
#include <algorithm>
#include <cmath>

namespace taskbar_panel {

int panelHeight(bool compact) { return compact ? 46 : 58; }

// Compact mode with four or five metrics hides labels even when they are switched on.
bool labelsShown(const Options& o) { return o.showLabels && !(o.compact && o.visibleCount > 3); }

int panelWidth(const Options& o)
{
    const int n = std::clamp(o.visibleCount, 1, 5);
    const int tile = o.compact ? 52 : 64;
    // The label room follows the setting, also where compact mode hides the labels.
    const int labelExtra = !o.showLabels ? 0 : (o.compact ? 8 : 12);
    const int margin = o.compact ? 12 : 18;
    return n * (tile + labelExtra) + margin;
}

QPoint positionWindow(const QRect& available, const QSize& size, bool compact)
{
    const int margin = compact ? 4 : 8;
    // For example, a work area of (0, 0, 1920 × 1040) and a 398 × 58 panel, not compact, give x =
    // 1914 − 398 + … = 1514 and y = 974. The max keeps an oversized panel at the left and top
    // edges.
    const int x = std::max(available.left(), available.left() + available.width() - size.width() - margin);
    const int y = std::max(available.top(), available.top() + available.height() - size.height() - margin);
    return {x, y};
}

QString formatSpeed(double b)
{
    // NaN, infinities and negative rates all display as "0B/s".
    if (!std::isfinite(b) || b < 0) b = 0;
    // Below 1 KiB the value is truncated, not rounded: 1023.9 gives "1023B/s". 1536 gives "1.5K/s"
    // on the next line.
    if (b < 1024) return QString::number(qint64(b)) + QStringLiteral("B/s");
    if (b < 1048576) return QString::number(b / 1024, 'f', 1) + QStringLiteral("K/s");
    if (b < 1073741824) return QString::number(b / 1048576, 'f', 2) + QStringLiteral("M/s");
    return QString::number(b / 1073741824, 'f', 2) + QStringLiteral("G/s");
}

// Rounded to whole numbers, so 12.6 gives "13%".
QString cpuText(std::optional<double> p) { return p ? QString::number(*p, 'f', 0) + QLatin1Char('%') : QStringLiteral("--"); }
QString temperatureText(std::optional<double> c) { return c ? QString::number(*c, 'f', 1) + QLatin1Char('C') : QStringLiteral("--"); }
QString fanText(std::optional<double> r) { return r ? QString::number(*r, 'f', 0) + QLatin1Char('R') : QStringLiteral("--"); }

}  // namespace taskbar_panel
