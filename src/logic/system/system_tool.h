#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The system toolbox tiles and how each one starts.
namespace system_tool {

struct Entry {
    QString name;
    QString icon;     // icon-font glyph
    QString command;  // the Windows program or console
    QStringList arguments;
};
const QList<Entry>& entries();

struct Plan {
    QString program;
    QStringList arguments;
    // Set instead of a program when the tile opens one of our own tools.
    QString toolId;
    bool operator==(const Plan&) const = default;
};

// Windows: a console or applet (".msc", ".cpl") goes through "cmd /c start",
// anything else starts directly with its arguments.
Plan windowsPlan(const Entry& entry);

// Linux: the real equivalents of a tile, in order of preference. Programs are
// found with `installed(program)` (true when on the search path); the first
// whose program is installed wins. `home` is the user's home folder.
QList<Plan> linuxCandidates(const Entry& entry, const QString& home);
std::optional<Plan> linuxPlan(const Entry& entry, const std::function<bool(const QString&)>& installed,
                              const QString& home);

}  // namespace system_tool
