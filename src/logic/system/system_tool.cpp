/*
 * Holds the fixed list of toolbox tiles and turns a tile into a launch plan. Each entry pairs a
 * display name and icon glyph with a Windows command. On Windows, windowsPlan gives one plan per
 * tile. On Linux, linuxCandidates maps the Windows command to an ordered list of look-alike
 * programs or built-in tools, and linuxPlan walks that list with a caller-supplied `installed`
 * check and picks the first usable one.
 */
#include "logic/system/system_tool.h"
#include <QDir>

namespace system_tool {

const QList<Entry>& entries()
{
    // A function-local static, so the list is built once on the first call and the same reference
    // is returned after that.
    static const QList<Entry> list{
        {QStringLiteral("命令提示符"), QStringLiteral("terminal"), QStringLiteral("cmd"), {}},
        {QStringLiteral("PowerShell"), QStringLiteral("code"), QStringLiteral("powershell"), {}},
        {QStringLiteral("任务管理器"), QStringLiteral("monitor"), QStringLiteral("taskmgr"), {}},
        {QStringLiteral("注册表编辑器"), QStringLiteral("app_registration"), QStringLiteral("regedit"), {}},
        {QStringLiteral("设备管理器"), QStringLiteral("devices"), QStringLiteral("devmgmt.msc"), {}},
        {QStringLiteral("磁盘管理"), QStringLiteral("storage"), QStringLiteral("diskmgmt.msc"), {}},
        {QStringLiteral("系统信息"), QStringLiteral("info"), QStringLiteral("msinfo32"), {}},
        {QStringLiteral("控制面板"), QStringLiteral("settings"), QStringLiteral("control"), {}},
        {QStringLiteral("计算器"), QStringLiteral("calculate"), QStringLiteral("calc"), {}},
        {QStringLiteral("画图"), QStringLiteral("brush"), QStringLiteral("mspaint"), {}},
        {QStringLiteral("记事本"), QStringLiteral("note"), QStringLiteral("notepad"), {}},
        {QStringLiteral("资源监视器"), QStringLiteral("analytics"), QStringLiteral("resmon"), {}},
        {QStringLiteral("服务"), QStringLiteral("miscellaneous_services"), QStringLiteral("services.msc"), {}},
        {QStringLiteral("网络连接"), QStringLiteral("wifi"), QStringLiteral("ncpa.cpl"), {}},
        {QStringLiteral("防火墙"), QStringLiteral("shield"), QStringLiteral("firewall.cpl"), {}},
        {QStringLiteral("环境变量"), QStringLiteral("list"), QStringLiteral("rundll32"),
         {QStringLiteral("sysdm.cpl,EditEnvironmentVariables")}},
    };
    return list;
}

Plan windowsPlan(const Entry& entry)
{
    // Consoles and applets are not run as programs. They go through "cmd /c start", for example
    // "devmgmt.msc" becomes cmd /c start devmgmt.msc. The entry's own arguments are not passed on
    // this path.
    if (entry.command.endsWith(QLatin1String(".msc")) || entry.command.endsWith(QLatin1String(".cpl")))
        return {QStringLiteral("cmd"), {QStringLiteral("/c"), QStringLiteral("start"), entry.command}, {}};
    return {entry.command, entry.arguments, {}};
}

namespace {

// A plan for an external program; toolId stays empty, which is how linuxPlan tells it apart from a
// built-in tool.
Plan run(const char* program, QStringList args = {}) { return {QLatin1String(program), std::move(args), {}}; }

// A command in the first terminal found.
QList<Plan> inTerminal(const QStringList& command)
{
    // The same command wrapped in each terminal with "-e", in order of preference; linuxPlan then
    // also requires the first word of the command to be installed.
    return {run("x-terminal-emulator", QStringList{QStringLiteral("-e")} + command),
            run("konsole", QStringList{QStringLiteral("-e")} + command),
            run("xterm", QStringList{QStringLiteral("-e")} + command)};
}

}  // namespace

QList<Plan> linuxCandidates(const Entry& entry, const QString& home)
{
    const QString c = entry.command;
    // The console tile opens a bare terminal with no "-e", so only the terminal itself has to be
    // installed.
    if (c == QLatin1String("cmd")) return {run("x-terminal-emulator"), run("konsole"), run("xterm")};
    if (c == QLatin1String("powershell")) return inTerminal({QStringLiteral("pwsh")});
    if (c == QLatin1String("taskmgr") || c == QLatin1String("resmon"))
        return QList<Plan>{run("gnome-system-monitor")} + inTerminal({QStringLiteral("top")});
    if (c == QLatin1String("diskmgmt.msc")) return {run("gnome-disks")};
    // A built-in tool instead of a program; linuxPlan returns it without asking `installed`.
    if (c == QLatin1String("msinfo32")) return {Plan{{}, {}, QStringLiteral("system_info")}};
    if (c == QLatin1String("control")) return {run("gnome-control-center"), run("systemsettings")};
    // The built-in calculator comes last, so it is used only when neither desktop calculator is
    // installed.
    if (c == QLatin1String("calc"))
        return {run("gnome-calculator"), run("kcalc"), Plan{{}, {}, QStringLiteral("calculator_tool")}};
    if (c == QLatin1String("mspaint")) return {run("kolourpaint"), run("pinta")};
    if (c == QLatin1String("notepad"))
        return QList<Plan>{run("gnome-text-editor"), run("gedit")} + inTerminal({QStringLiteral("nano")});
    if (c == QLatin1String("services.msc"))
        return inTerminal({QStringLiteral("systemctl"), QStringLiteral("list-units"), QStringLiteral("--type=service")});
    if (c == QLatin1String("ncpa.cpl")) return {run("nm-connection-editor")};
    if (c == QLatin1String("firewall.cpl")) return {run("firewall-config"), run("gufw")};
    // The environment-variables tile edits the user's ".profile" instead. For example, home
    // "/home/a" gives "/home/a/.profile", which is passed to an editor or to nano in a terminal.
    if (c == QLatin1String("rundll32")) {
        const QString profile = QDir(home).filePath(QStringLiteral(".profile"));
        return {run("gnome-text-editor", {profile}), run("gedit", {profile}), run("kate", {profile}),
                run("x-terminal-emulator", {QStringLiteral("-e"), QStringLiteral("nano"), profile}),
                run("xterm", {QStringLiteral("-e"), QStringLiteral("nano"), profile})};
    }
    // Any other command, including unknown ones, gets no candidates, so linuxPlan returns nothing.
    return {};  // registry editor, device manager: nothing alike here
}

std::optional<Plan> linuxPlan(const Entry& entry, const std::function<bool(const QString&)>& installed,
                              const QString& home)
{
    // Candidates are tried strictly in list order; the first that passes wins.
    for (const Plan& p : linuxCandidates(entry, home)) {
        // Tool plans need nothing installed, so candidates after one are never reached.
        if (!p.toolId.isEmpty()) return p;
        if (!installed(p.program)) continue;
        // A command run in a terminal needs that command too.
        const qsizetype e = p.arguments.indexOf(QStringLiteral("-e"));
        // Only the word right after "-e" is checked. For example, "x-terminal-emulator -e pwsh"
        // needs pwsh, and "xterm -e nano ~/.profile" needs nano.
        if (e >= 0 && e + 1 < p.arguments.size() && !installed(p.arguments.at(e + 1))) continue;
        return p;
    }
    // Reached when no candidate is installed or the tile has no candidates.
    return std::nullopt;
}

}  // namespace system_tool
