#pragma once
#include "logic/system/system_info.h"
#include <memory>

class ProcessRunner;

// Where the hardware-information cards get their facts: records of named
// properties per kind (see system_info::Kind), none when the query failed. Called
// from a worker thread; implementations must not touch widgets.
class HardwareSource {
public:
    virtual ~HardwareSource() = default;
    virtual std::optional<QList<system_info::Record>> query(system_info::Kind kind) = 0;
    static std::unique_ptr<HardwareSource> createDefault();
};

// Linux: /proc, /sys and pci.ids under `root` (a fake tree in tests); the
// volumes from QStorageInfo unless a root other than "/" is given.
class LinuxHardwareSource final : public HardwareSource {
public:
    explicit LinuxHardwareSource(QString root = QStringLiteral("/"),
                                 QString pciIds = QStringLiteral("/usr/share/misc/pci.ids"));
    std::optional<QList<system_info::Record>> query(system_info::Kind kind) override;

private:
    QString path(const QString& relative) const;
    QString root_;
    QString pciIds_;
};

// One kind of record through its PowerShell script, waited for on the calling
// worker thread. None when PowerShell could not run or hit the time limit; the
// output is read whatever the exit code (a failing query prints nothing).
std::optional<QList<system_info::Record>> queryHardwareWithPowerShell(ProcessRunner& runner, system_info::Kind kind);

#ifdef Q_OS_WIN
// Windows: the CIM classes through PowerShell.
class WindowsHardwareSource final : public HardwareSource {
public:
    explicit WindowsHardwareSource(ProcessRunner& runner);
    std::optional<QList<system_info::Record>> query(system_info::Kind kind) override;

private:
    ProcessRunner& runner_;
};
#endif

// The basic card: OS kind, product name, logical processors, host name and Qt version.
QList<system_info::Row> basicRows();
// Title of the basic card.
QString basicTitle();
// Every section (the environment from this process), in display order.
QList<system_info::Section> gatherSections(HardwareSource& source);
// One section by title; none for a battery or environment card that has nothing.
std::optional<system_info::Section> gatherSection(HardwareSource& source, const QString& title);
