/*
 * Builds the hardware cards from query results given as lists of Records, where a Record maps a
 * property name to its text. parseRecords cuts printout text into blank-line-separated blocks and
 * parsePropertyList reads each block's "label: value" lines. The section builders pick properties
 * in a fixed order and may pass each value through a converter. When a query gives no value or no
 * rows, they put in a single status row. allAsText renders the basic rows and the sections ranked
 * by sectionOrder. pciDeviceName looks up a vendor and device name in pci.ids text.
 */
#include "logic/system/system_info.h"
#include <QTextStream>
#include <cmath>

namespace system_info {
namespace {

const QString kFailed = QStringLiteral("获取失败");

// A single status row holding the failure text replaces a section's rows.
Section failed(const QString& title) { return {title, {{QStringLiteral("状态"), kFailed}}}; }

// The text is trimmed and read as an unsigned whole number. "-1", "3.5" and "" give none, which
// makes every converter return its input unchanged.
std::optional<qulonglong> whole(const QString& text)
{
    bool ok = false;
    const qulonglong v = text.trimmed().toULongLong(&ok);
    return ok ? std::optional<qulonglong>(v) : std::nullopt;
}

// Rows for the properties a record has, in the given order (property, label, convert).
struct Field {
    const char* property;
    const char* label;
    QString (*convert)(const QString&) = nullptr;
};

// A property that is present but blank counts as missing. The trimmed value goes to `convert`, and
// `indent` is put before the label, as in the indented adapter rows.
void addFields(QList<Row>& rows, const Record& r, std::initializer_list<Field> fields, const QString& indent = {})
{
    for (const Field& f : fields) {
        const QString key = QLatin1String(f.property);
        const QString value = r.value(key).trimmed();
        if (!r.contains(key) || value.isEmpty()) continue;
        rows.append({indent + QString::fromUtf8(f.label), f.convert ? f.convert(value) : value});
    }
}

Section simpleSection(const QString& title, const std::optional<QList<Record>>& records,
                      std::initializer_list<Field> fields)
{
    // Only the first record is read, even when the query returned several.
    if (!records || records->isEmpty()) return failed(title);
    Section s{title, {}};
    addFields(s.rows, records->first(), fields);
    // A record with none of the listed properties counts as a failure, the same as no records.
    if (s.rows.isEmpty()) return failed(title);
    return s;
}

}  // namespace

const QStringList& sectionOrder()
{
    // The list is built on first use and shared; allAsText ranks sections by their place in it.
    static const QStringList order{QStringLiteral("操作系统"), QStringLiteral("处理器"), QStringLiteral("内存"),
                                   QStringLiteral("显卡"),     QStringLiteral("磁盘"),   QStringLiteral("网络"),
                                   QStringLiteral("主板"),     QStringLiteral("BIOS"),   QStringLiteral("电池"),
                                   QStringLiteral("开发环境")};
    return order;
}

Record parsePropertyList(const QString& text)
{
    Record record;
    QString last;  // the label of the line before, for continuation lines
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        // A list printout wraps a value too long for its width onto indented
        // lines (which may hold a ":" of their own, as in a path).
        if (!last.isEmpty() && !line.isEmpty() && (raw.startsWith(QLatin1Char(' ')) || raw.startsWith(QLatin1Char('\t')))) {
            record[last] += line;
            continue;
        }
        last.clear();
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        // Lines without a colon or starting with one are skipped. Splitting at the first colon
        // keeps later colons in the value, so "Time: 12:30" gives "12:30".
        if (colon <= 0) continue;
        const QString label = line.left(colon).trimmed();
        const QString value = line.mid(colon + 1).trimmed();
        if (label.isEmpty() || value.isEmpty()) continue;
        record.insert(label, value);
        last = label;
    }
    return record;
}

QList<Record> parseRecords(const QString& text)
{
    QList<Record> records;
    QStringList block;
    const auto flush = [&] {
        // Empty records are dropped, so runs of blank lines or blocks without any label never
        // produce records.
        const Record r = parsePropertyList(block.join(QLatin1Char('\n')));
        if (!r.isEmpty()) records.append(r);
        block.clear();
    };
    // Lines that are blank after trimming end a record; CRLF is first turned into LF.
    for (const QString& line : QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty())
            flush();
        else
            block.append(line);
    }
    // This last flush keeps the final record when the text does not end with a blank line.
    flush();
    return records;
}

QString kbToGB(const std::optional<QString>& kilobytes)
{
    if (!kilobytes) return QStringLiteral("未知");
    const auto kb = whole(*kilobytes);
    if (!kb) return *kilobytes;
    // The value is in KB, so "16777216" gives "16.00 GB". Non-numeric text is returned as given,
    // and a missing value gives the unknown text.
    return QString::number(double(*kb) / 1024.0 / 1024.0, 'f', 2) + QStringLiteral(" GB");
}

QString mhzToGHz(const QString& mhz)
{
    const auto v = whole(mhz);
    return v ? QString::number(double(*v) / 1000.0, 'f', 2) + QStringLiteral(" GHz") : mhz;
}

QString bytesToGB(const QString& bytes)
{
    const auto v = whole(bytes);
    return v ? QString::number(double(*v) / (1024.0 * 1024.0 * 1024.0), 'f', 2) + QStringLiteral(" GB") : bytes;
}

QString bitsToMbps(const QString& bitsPerSecond)
{
    const auto v = whole(bitsPerSecond);
    // Integer division rounds down: "1000000000" gives "1000 Mbps" and "999999" gives "0 Mbps".
    return v ? QString::number(*v / 1000000ULL) + QStringLiteral(" Mbps") : bitsPerSecond;
}

QString batteryStatusText(const QString& code)
{
    static const QMap<QString, QString> texts{
        {QStringLiteral("1"), QStringLiteral("放电中")}, {QStringLiteral("2"), QStringLiteral("已连接电源")},
        {QStringLiteral("3"), QStringLiteral("充满")},   {QStringLiteral("4"), QStringLiteral("电量低")},
        {QStringLiteral("5"), QStringLiteral("电量极低")}, {QStringLiteral("6"), QStringLiteral("充电中")}};
    // The code is trimmed for lookup, but an unknown code is returned untrimmed.
    return texts.value(code.trimmed(), code);
}

Section osSection(const std::optional<QList<Record>>& records)
{
    return simpleSection(QStringLiteral("操作系统"), records,
                         {{"Caption", "系统名称"}, {"Version", "版本号"}, {"BuildNumber", "构建号"},
                          {"OSArchitecture", "系统架构"}, {"InstallDate", "安装日期"}, {"LastBootUpTime", "上次启动"}});
}

Section cpuSection(const std::optional<QList<Record>>& records)
{
    return simpleSection(QStringLiteral("处理器"), records,
                         {{"Name", "名称"},
                          {"NumberOfCores", "核心数"},
                          {"NumberOfLogicalProcessors", "逻辑处理器"},
                          {"MaxClockSpeed", "最大频率", &mhzToGHz},
                          {"CurrentClockSpeed", "当前频率", &mhzToGHz}});
}

Section memorySection(const std::optional<QList<Record>>& modules, const std::optional<QList<Record>>& totals)
{
    Section s{QStringLiteral("内存"), {}};
    // Each module record adds a row from its "Line" property; modules without it add nothing.
    if (modules) {
        for (const Record& m : *modules) {
            const QString line = m.value(QStringLiteral("Line")).trimmed();
            if (!line.isEmpty()) s.rows.append({QStringLiteral("内存条"), line});
        }
    }
    if (totals && !totals->isEmpty()) {
        const Record& t = totals->first();
        // A missing totals property gives none, which kbToGB shows as the unknown text instead of
        // skipping the row.
        const auto get = [&t](const char* key) {
            const QString k = QLatin1String(key);
            return t.contains(k) ? std::optional<QString>(t.value(k)) : std::nullopt;
        };
        s.rows.append({QStringLiteral("总内存"), kbToGB(get("TotalVisibleMemorySize"))});
        s.rows.append({QStringLiteral("可用内存"), kbToGB(get("FreePhysicalMemory"))});
    }
    // The section only fails when neither query produced a row.
    if (s.rows.isEmpty()) return failed(s.title);
    return s;
}

Section videoSection(const std::optional<QList<Record>>& records)
{
    Section s{QStringLiteral("显卡"), {}};
    if (!records) return failed(s.title);
    int n = 0;
    for (const Record& r : *records) {
        // Every adapter gets a numbered heading row, even with an empty Name, so any returned
        // record keeps the section from failing. Its detail rows are indented by two spaces.
        s.rows.append({QStringLiteral("显卡 %1").arg(++n), r.value(QStringLiteral("Name"))});
        addFields(s.rows, r, {{"AdapterRAM", "显存", &bytesToGB}, {"DriverVersion", "驱动版本"}},
                  QStringLiteral("  "));
    }
    if (s.rows.isEmpty()) return failed(s.title);
    return s;
}

Section networkSection(const std::optional<QList<Record>>& records)
{
    Section s{QStringLiteral("网络"), {}};
    if (!records) return failed(s.title);
    int n = 0;
    for (const Record& r : *records) {
        s.rows.append({QStringLiteral("网卡 %1").arg(++n), r.value(QStringLiteral("Name"))});
        addFields(s.rows, r, {{"MACAddress", "MAC"}, {"Speed", "速率", &bitsToMbps}}, QStringLiteral("  "));
    }
    if (s.rows.isEmpty()) return failed(s.title);
    return s;
}

Section diskSection(const std::optional<QList<Record>>& records)
{
    Section s{QStringLiteral("磁盘"), {}};
    if (!records) return failed(s.title);
    for (const Record& r : *records) {
        // The label reads "<DeviceID> (<FileSystem>)". Size and free space go through bytesToGB,
        // so a missing value leaves an empty part in the text.
        const QString label = r.value(QStringLiteral("DeviceID")) + QStringLiteral(" (") +
                              r.value(QStringLiteral("FileSystem")) + QLatin1Char(')');
        s.rows.append({label, QStringLiteral("总计 ") + bytesToGB(r.value(QStringLiteral("Size"))) +
                                  QStringLiteral(" | 可用 ") + bytesToGB(r.value(QStringLiteral("FreeSpace")))});
    }
    if (s.rows.isEmpty()) return failed(s.title);
    return s;
}

Section boardSection(const std::optional<QList<Record>>& records)
{
    return simpleSection(QStringLiteral("主板"), records,
                         {{"Manufacturer", "制造商"}, {"Product", "型号"}, {"SerialNumber", "序列号"}});
}

Section biosSection(const std::optional<QList<Record>>& records)
{
    return simpleSection(QStringLiteral("BIOS"), records,
                         {{"Manufacturer", "制造商"}, {"Name", "名称"}, {"Version", "版本"}, {"ReleaseDate", "发布日期"}});
}

std::optional<Section> batterySection(const std::optional<QList<Record>>& records)
{
    // A failed query gives none, while no battery records gives a section with no rows. Unlike the
    // other builders, no failure row is put in.
    if (!records) return std::nullopt;
    Section s{QStringLiteral("电池"), {}};
    for (const Record& r : *records) {
        addFields(s.rows, r,
                  {{"Name", "名称"},
                   {"EstimatedChargeRemaining", "剩余电量", [](const QString& v) { return v + QLatin1Char('%'); }},
                   {"BatteryStatus", "状态", &batteryStatusText}});
    }
    return s;
}

std::optional<Section> environmentSection(const std::function<QString(const QString&)>& variable, QChar listSeparator)
{
    Section s{QStringLiteral("开发环境"), {}};
    // Only these variables are checked, and each one is shown only when it has text that is not
    // blank.
    static const char* names[] = {"JAVA_HOME", "PYTHON_HOME", "GOPATH", "GOROOT", "NODE_PATH", "ANDROID_HOME", "QTDIR"};
    for (const char* name : names) {
        const QString value = variable(QLatin1String(name));
        if (!value.trimmed().isEmpty()) s.rows.append({QLatin1String(name), value});
    }
    QString path = variable(QStringLiteral("PATH"));
    // "Path" is asked for only when "PATH" comes back empty.
    if (path.isEmpty()) path = variable(QStringLiteral("Path"));
    QStringList parts;
    for (const QString& p : path.split(listSeparator))
        if (!p.trimmed().isEmpty()) parts.append(p);
    if (!parts.isEmpty())
        s.rows.append({QStringLiteral("PATH (%1项)").arg(parts.size()), parts.mid(0, 10).join(QLatin1Char('\n'))});
    if (s.rows.isEmpty()) return std::nullopt;
    return s;
}

QString allAsText(const QList<Row>& basics, const QList<Section>& sections)
{
    QString out;
    QTextStream ts(&out);
    ts << "=== 基本信息 ===\n";
    for (const Row& r : basics) ts << r.first << ": " << r.second << "\n";
    // Titles not found in sectionOrder rank after every known title. The stable sort keeps the
    // given order among those and among repeated titles.
    const auto rank = [](const Section& s) {
        const qsizetype i = sectionOrder().indexOf(s.title);
        return i < 0 ? sectionOrder().size() : i;
    };
    QList<Section> ordered = sections;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [&rank](const Section& a, const Section& b) { return rank(a) < rank(b); });
    for (const Section& s : ordered) {
        ts << "\n=== " << s.title << " ===\n";
        for (const Row& r : s.rows) ts << r.first << ": " << r.second << "\n";
    }
    return out;
}

QString pciDeviceName(const QString& pciIds, const QString& vendorId, const QString& deviceId)
{
    // Ids are lowercased and every "0x" is removed, so "0x10DE" becomes "10de", matching the
    // file's lowercase hex.
    const QString vendor = vendorId.toLower().remove(QStringLiteral("0x"));
    const QString device = deviceId.toLower().remove(QStringLiteral("0x"));
    QString vendorName;
    bool inVendor = false;
    for (const QStringView line : QStringView(pciIds).split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        if (line.startsWith(QLatin1String("C "))) break;  // device classes follow the vendors
        // Vendor lines have no leading tab. Once the matching vendor has been seen, the next
        // vendor line ends the search.
        if (line.front() != QLatin1Char('\t')) {
            if (inVendor) break;
            // The vendor name is the text after the first four characters.
            if (line.startsWith(vendor) && line.size() > 6) {
                inVendor = true;
                vendorName = line.mid(4).trimmed().toString();
            }
            continue;
        }
        // Subsystem lines have two leading tabs and are skipped. Device lines have one tab and
        // four hex digits, so the device name starts at index 5. If the device is not found, the
        // result is the vendor name alone, or empty when the vendor is also not found.
        if (inVendor && !line.startsWith(QLatin1String("\t\t")) && line.mid(1).startsWith(device))
            return vendorName + QLatin1Char(' ') + line.mid(5).trimmed().toString();
    }
    return vendorName;
}

}  // namespace system_info
