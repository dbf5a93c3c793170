/*
 * Gathers the facts for the hardware-information cards. A HardwareSource answers one query per
 * Kind with records of named properties, or none when the query failed. gatherSection maps a card
 * title to the queries it needs and passes the results to the system_info section builders.
 * LinuxHardwareSource reads text files under a root directory, so tests can point it at a fake
 * tree. queryHardwareWithPowerShell runs one script per kind and blocks its worker thread until
 * the script ends.
 */
#include "platform/system/HardwareSource.h"
#include "logic/system/windows_facts.h"
#include "platform/system/ProcessRunner.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStorageInfo>
#include <QSysInfo>
#include <QThread>
#include <QtGlobal>

using system_info::Kind;
using system_info::Record;

namespace {

// A missing or unreadable file gives an empty string, which callers treat as no value; surrounding
// whitespace and the trailing newline are cut.
QString readText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).trimmed();
}

// System entries are listed as well, and the names are sorted so records come out in a steady
// order.
QStringList subdirs(const QString& path)
{
    return QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
}

// "key : value" lines of /proc/cpuinfo and "Key:   value kB" lines of /proc/meminfo.
QMap<QString, QString> colonFields(const QString& text, int blocks = 1)
{
    QMap<QString, QString> out;
    // blocks is how many blank-line-separated blocks to read. With the default of 1, parsing stops
    // at the first blank line. Only the first value of a repeated key is kept.
    int block = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty()) {
            if (++block >= blocks) break;
            continue;
        }
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        // A line with no colon, or one that starts with a colon, has no key and is skipped.
        if (colon <= 0) continue;
        const QString key = line.left(colon).trimmed();
        if (!out.contains(key)) out.insert(key, line.mid(colon + 1).trimmed());
    }
    return out;
}

}  // namespace

// The platform is chosen at compile time: the Windows source runs PowerShell through the shared
// process runner, and the Linux source reads files.
std::unique_ptr<HardwareSource> HardwareSource::createDefault()
{
#ifdef Q_OS_WIN
    return std::make_unique<WindowsHardwareSource>(ProcessRunner::system());
#else
    return std::make_unique<LinuxHardwareSource>();
#endif
}

std::optional<QList<Record>> queryHardwareWithPowerShell(ProcessRunner& runner, Kind kind)
{
    // Blocks for up to 20 seconds; the exit code is not checked, so the parser gets whatever the
    // script printed.
    const ProcessResult r = runAndWait(runner, QStringLiteral("powershell"),
                                       powerShellArguments(windows_facts::hardwareScript(kind)), std::chrono::seconds(20));
    if (!r.started || r.timedOut) return std::nullopt;
    return windows_facts::parseHardwareOutput(kind, r.output);
}

LinuxHardwareSource::LinuxHardwareSource(QString root, QString pciIds) : root_(std::move(root)), pciIds_(std::move(pciIds))
{
}

// Paths are relative to root: "proc/cpuinfo" under "/" becomes "/proc/cpuinfo", and under a test
// tree "/tmp/t" it becomes "/tmp/t/proc/cpuinfo".
QString LinuxHardwareSource::path(const QString& relative) const { return QDir(root_).filePath(relative); }

std::optional<QList<Record>> LinuxHardwareSource::query(Kind kind)
{
    switch (kind) {
    case Kind::OperatingSystem: {
        Record r;
        // os-release holds KEY=value lines. Every double quote is stripped, so PRETTY_NAME="Foo 1"
        // gives Foo 1, and lines with nothing before the '=' are skipped.
        const QMap<QString, QString> release = [&] {
            QMap<QString, QString> m;
            for (const QString& line : readText(path(QStringLiteral("etc/os-release"))).split(QLatin1Char('\n'))) {
                const qsizetype eq = line.indexOf(QLatin1Char('='));
                if (eq > 0) m.insert(line.left(eq), line.mid(eq + 1).remove(QLatin1Char('"')));
            }
            return m;
        }();
        if (release.contains(QStringLiteral("PRETTY_NAME"))) r.insert(QStringLiteral("Caption"), release.value(QStringLiteral("PRETTY_NAME")));
        const QString kernel = readText(path(QStringLiteral("proc/sys/kernel/osrelease")));
        if (!kernel.isEmpty()) r.insert(QStringLiteral("Version"), kernel);
        const QString build = readText(path(QStringLiteral("proc/sys/kernel/version")));
        if (!build.isEmpty()) r.insert(QStringLiteral("BuildNumber"), build);
        // The architecture comes from the running process, not from the tree, so a test root
        // leaves it out.
        if (root_ == QLatin1String("/")) r.insert(QStringLiteral("OSArchitecture"), QSysInfo::currentCpuArchitecture());
        // The first field of proc/uptime is seconds since boot; 3600.5 puts the boot time 3600500
        // ms before now.
        const QString uptime = readText(path(QStringLiteral("proc/uptime"))).section(QLatin1Char(' '), 0, 0);
        bool ok = false;
        const double seconds = uptime.toDouble(&ok);
        if (ok)
            r.insert(QStringLiteral("LastBootUpTime"),
                     QDateTime::currentDateTime().addMSecs(-qint64(seconds * 1000)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        // When nothing at all could be read, the query counts as failed rather than as an empty
        // card.
        if (r.isEmpty()) return std::nullopt;
        return QList<Record>{r};
    }
    case Kind::Processor: {
        const QString text = readText(path(QStringLiteral("proc/cpuinfo")));
        if (text.isEmpty()) return std::nullopt;
        // A block limit this large reads every processor block, and each key still keeps the first
        // processor's value.
        const QMap<QString, QString> first = colonFields(text, 1 << 20);
        Record r;
        // ARM kernels print no "model name"; fall back to what they do print.
        for (const char* key : {"model name", "Model", "Hardware", "cpu model", "Processor"}) {
            if (first.contains(QLatin1String(key))) {
                r.insert(QStringLiteral("Name"), first.value(QLatin1String(key)));
                break;
            }
        }
        int logical = 0;
        QSet<QString> cores;
        // Each line starting with "processor" counts as one logical CPU.
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("processor"))) ++logical;
        }
        QString physical;
        // Cores are counted as distinct physical id/core id pairs, because core ids start again on
        // each package: two packages with core ids 0 to 3 give 8 cores. Each core id is paired
        // with the physical id seen most recently above it.
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            const QString key = line.section(QLatin1Char(':'), 0, 0).trimmed();
            const QString value = line.section(QLatin1Char(':'), 1).trimmed();
            if (key == QLatin1String("physical id")) physical = value;
            if (key == QLatin1String("core id")) cores.insert(physical + QLatin1Char('/') + value);
        }
        if (!cores.isEmpty()) r.insert(QStringLiteral("NumberOfCores"), QString::number(cores.size()));
        if (logical > 0) r.insert(QStringLiteral("NumberOfLogicalProcessors"), QString::number(logical));
        const QString freq = path(QStringLiteral("sys/devices/system/cpu/cpu0/cpufreq/"));
        const QString maxKHz = readText(freq + QStringLiteral("cpuinfo_max_freq"));
        const QString curKHz = readText(freq + QStringLiteral("scaling_cur_freq"));
        // cpufreq values are in kHz, so 3600000 becomes 3600 MHz.
        if (!maxKHz.isEmpty()) r.insert(QStringLiteral("MaxClockSpeed"), QString::number(maxKHz.toLongLong() / 1000));
        // The current speed comes from cpufreq; only when that file is missing or empty does it
        // fall back to cpuinfo's "cpu MHz", rounded.
        if (!curKHz.isEmpty())
            r.insert(QStringLiteral("CurrentClockSpeed"), QString::number(curKHz.toLongLong() / 1000));
        else if (const double mhz = first.value(QStringLiteral("cpu MHz")).toDouble(); mhz > 0 && mhz < 1e9)
            r.insert(QStringLiteral("CurrentClockSpeed"), QString::number(qRound64(mhz)));  // no clock beyond 1 PHz
        return QList<Record>{r};
    }
    case Kind::MemoryModules:
        // An empty list rather than none: the query did not fail, it just has nothing to report.
        return QList<Record>{};  // the module table needs root
    case Kind::MemoryTotals: {
        const QString text = readText(path(QStringLiteral("proc/meminfo")));
        if (text.isEmpty()) return std::nullopt;
        const QMap<QString, QString> m = colonFields(text);
        Record r;
        // Values stay in kB with the unit word dropped: "16384 kB" keeps 16384.
        const auto kb = [](const QString& v) { return v.section(QLatin1Char(' '), 0, 0); };
        if (m.contains(QStringLiteral("MemTotal"))) r.insert(QStringLiteral("TotalVisibleMemorySize"), kb(m.value(QStringLiteral("MemTotal"))));
        if (m.contains(QStringLiteral("MemAvailable"))) r.insert(QStringLiteral("FreePhysicalMemory"), kb(m.value(QStringLiteral("MemAvailable"))));
        if (r.isEmpty()) return std::nullopt;
        return QList<Record>{r};
    }
    case Kind::Video: {
        const QString devices = path(QStringLiteral("sys/bus/pci/devices"));
        // No PCI tree means the query failed; a tree with no display device gives an empty list.
        if (!QFileInfo(devices).isDir()) return std::nullopt;
        QString ids;
        QList<Record> out;
        for (const QString& dev : subdirs(devices)) {
            const QString base = devices + QLatin1Char('/') + dev + QLatin1Char('/');
            // PCI class codes starting with 0x03 are display controllers; every other device is
            // skipped.
            if (!readText(base + QStringLiteral("class")).startsWith(QLatin1String("0x03"))) continue;
            if (ids.isNull()) ids = readText(pciIds_) + QString(QLatin1String(""));
            const QString vendor = readText(base + QStringLiteral("vendor"));
            const QString device = readText(base + QStringLiteral("device"));
            QString name = system_info::pciDeviceName(ids, vendor, device);
            // Without a pci.ids entry, the name is built from the raw IDs with their 0x cut off:
            // vendor 0x1234 and device 0x5678 give PCI 1234:5678.
            if (name.isEmpty()) name = QStringLiteral("PCI %1:%2").arg(vendor.mid(2), device.mid(2));
            Record r{{QStringLiteral("Name"), name}};
            // The driver link points at the bound driver's directory, and the last part of that
            // path is reported; a device with no driver gets no DriverVersion.
            const QString driver = QFileInfo(base + QStringLiteral("driver")).symLinkTarget();
            if (!driver.isEmpty()) r.insert(QStringLiteral("DriverVersion"), QFileInfo(driver).fileName());
            out.append(r);
        }
        return out;
    }
    case Kind::Disks: {
        // Mounted volumes describe the real machine, so any other root gets an empty list.
        if (root_ != QLatin1String("/")) return QList<Record>{};
        QList<Record> out;
        for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
            // Volumes that are invalid, not ready or of zero size are left out, and so are the
            // memory and kernel file systems listed below.
            if (!v.isValid() || !v.isReady() || v.bytesTotal() <= 0) continue;
            const QString fs = QString::fromUtf8(v.fileSystemType());
            static const QStringList virtualFs{QStringLiteral("tmpfs"), QStringLiteral("devtmpfs"), QStringLiteral("overlay"),
                                               QStringLiteral("squashfs"), QStringLiteral("proc"), QStringLiteral("sysfs")};
            if (virtualFs.contains(fs)) continue;
            out.append({{QStringLiteral("DeviceID"), v.rootPath()},
                        {QStringLiteral("FileSystem"), fs},
                        {QStringLiteral("Size"), QString::number(v.bytesTotal())},
                        {QStringLiteral("FreeSpace"), QString::number(v.bytesAvailable())}});
        }
        return out;
    }
    case Kind::Network: {
        const QString net = path(QStringLiteral("sys/class/net"));
        if (!QFileInfo(net).isDir()) return std::nullopt;
        QList<Record> out;
        for (const QString& name : subdirs(net)) {
            const QString base = net + QLatin1Char('/') + name + QLatin1Char('/');
            // Only interfaces whose operstate is exactly "up" are listed.
            if (readText(base + QStringLiteral("operstate")) != QLatin1String("up")) continue;
            if (readText(base + QStringLiteral("type")) == QLatin1String("772")) continue;  // loopback
            Record r{{QStringLiteral("Name"), name}};
            const QString mac = readText(base + QStringLiteral("address"));
            if (!mac.isEmpty()) r.insert(QStringLiteral("MACAddress"), mac.toUpper());
            bool ok = false;
            const qlonglong mbps = readText(base + QStringLiteral("speed")).toLongLong(&ok);
            // sysfs gives Mb/s and the record stores bit/s, so 1000 becomes 1000000000; an
            // unreadable, zero or negative speed is left out.
            if (ok && mbps > 0) r.insert(QStringLiteral("Speed"), QString::number(mbps * 1000000LL));
            out.append(r);
        }
        return out;
    }
    case Kind::Board:
    case Kind::Bios: {
        const QString dmi = path(QStringLiteral("sys/class/dmi/id/"));
        const auto add = [&](Record& r, const char* key, const char* file) {
            const QString v = readText(dmi + QLatin1String(file));
            if (!v.isEmpty()) r.insert(QLatin1String(key), v);
        };
        Record r;
        if (kind == Kind::Board) {
            add(r, "Manufacturer", "board_vendor");
            add(r, "Product", "board_name");
            add(r, "SerialNumber", "board_serial");  // readable by root only
        } else {
            add(r, "Manufacturer", "bios_vendor");
            add(r, "Version", "bios_version");
            add(r, "ReleaseDate", "bios_date");
        }
        // Without any readable DMI file for this kind, the query counts as failed.
        if (r.isEmpty()) return std::nullopt;
        return QList<Record>{r};
    }
    case Kind::Battery: {
        const QString ps = path(QStringLiteral("sys/class/power_supply"));
        // A missing power-supply directory gives an empty list, not a failure.
        if (!QFileInfo(ps).isDir()) return QList<Record>{};
        QList<Record> out;
        for (const QString& name : subdirs(ps)) {
            const QString base = ps + QLatin1Char('/') + name + QLatin1Char('/');
            if (readText(base + QStringLiteral("type")) != QLatin1String("Battery")) continue;
            Record r;
            const QString model = readText(base + QStringLiteral("model_name"));
            // A battery with no model name is named after its sysfs directory.
            r.insert(QStringLiteral("Name"), model.isEmpty() ? name : model);
            const QString capacity = readText(base + QStringLiteral("capacity"));
            if (!capacity.isEmpty()) r.insert(QStringLiteral("EstimatedChargeRemaining"), capacity);
            const QString status = readText(base + QStringLiteral("status"));
            static const QMap<QString, QString> codes{{QStringLiteral("Discharging"), QStringLiteral("1")},
                                                      {QStringLiteral("Not charging"), QStringLiteral("2")},
                                                      {QStringLiteral("Full"), QStringLiteral("3")},
                                                      {QStringLiteral("Charging"), QStringLiteral("6")}};
            // Known states become numeric codes, so Full gives 3; any other state text is kept as
            // it is.
            if (!status.isEmpty()) r.insert(QStringLiteral("BatteryStatus"), codes.value(status, status));
            out.append(r);
        }
        return out;
    }
    }
    // Reached only for a Kind value outside the cases above.
    return std::nullopt;
}

QList<system_info::Row> basicRows()
{
    // Read from Qt alone, so this card needs no HardwareSource.
    return {{QStringLiteral("操作系统"), QSysInfo::kernelType()},
            {QStringLiteral("系统版本"), QSysInfo::prettyProductName()},
            {QStringLiteral("处理器数量"), QString::number(QThread::idealThreadCount())},
            {QStringLiteral("主机名"), QSysInfo::machineHostName()},
            {QStringLiteral("Qt 版本"), QString::fromLatin1(qVersion())}};
}

QString basicTitle() { return QStringLiteral("基本信息 (Qt)"); }

std::optional<system_info::Section> gatherSection(HardwareSource& source, const QString& title)
{
    using namespace system_info;
    // The case numbers follow the positions in sectionOrder, so reordering that list needs these
    // cases reordered too; an unknown title gives -1 and then none.
    const int i = int(sectionOrder().indexOf(title));
    switch (i) {
    case 0: return osSection(source.query(Kind::OperatingSystem));
    case 1: return cpuSection(source.query(Kind::Processor));
    // The memory card is built from both the per-module query and the totals query.
    case 2: return memorySection(source.query(Kind::MemoryModules), source.query(Kind::MemoryTotals));
    case 3: return videoSection(source.query(Kind::Video));
    case 4: return diskSection(source.query(Kind::Disks));
    case 5: return networkSection(source.query(Kind::Network));
    case 6: return boardSection(source.query(Kind::Board));
    case 7: return biosSection(source.query(Kind::Bios));
    case 8: return batterySection(source.query(Kind::Battery));
    case 9: {
        const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Variables are read from this process's environment, with the platform's path-list
        // separator.
        return environmentSection([&env](const QString& name) { return env.value(name); }, QDir::listSeparator());
    }
    default: return std::nullopt;
    }
}

QList<system_info::Section> gatherSections(HardwareSource& source)
{
    QList<system_info::Section> out;
    // Sections that come back none are left out, and the rest keep sectionOrder's order.
    for (const QString& title : system_info::sectionOrder())
        if (auto s = gatherSection(source, title)) out.append(*s);
    return out;
}
