#pragma once
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The hardware-information cards as data: records of named properties (the
// same property names on every OS) turned into titled rows, and the copy text.
namespace system_info {

using Row = QPair<QString, QString>;
using Record = QMap<QString, QString>;

struct Section {
    QString title;
    QList<Row> rows;
    bool operator==(const Section&) const = default;
};

// What a HardwareSource is asked for; each kind answers a list of records.
enum class Kind { OperatingSystem, Processor, MemoryModules, MemoryTotals, Video, Disks, Network, Board, Bios, Battery };

// The sections in the order the copy text lists them.
const QStringList& sectionOrder();

// "a: b" lines of a list printout; later labels replace earlier ones, lines
// without a label or value are skipped. Records are separated by empty lines.
Record parsePropertyList(const QString& text);
QList<Record> parseRecords(const QString& text);

QString kbToGB(const std::optional<QString>& kilobytes);  // "未知" without a value
QString mhzToGHz(const QString& mhz);                     // "3600" -> "3.60 GHz"; other text unchanged
QString bytesToGB(const QString& bytes);                  // two decimals + " GB"; other text unchanged
QString bitsToMbps(const QString& bitsPerSecond);         // whole Mbps, rounded down; other text unchanged
QString batteryStatusText(const QString& code);

// Builders: a failed query (no value) or one without rows gives "状态" = "获取失败".
Section osSection(const std::optional<QList<Record>>& records);
Section cpuSection(const std::optional<QList<Record>>& records);
Section memorySection(const std::optional<QList<Record>>& modules, const std::optional<QList<Record>>& totals);
Section videoSection(const std::optional<QList<Record>>& records);
Section diskSection(const std::optional<QList<Record>>& records);
Section networkSection(const std::optional<QList<Record>>& records);
Section boardSection(const std::optional<QList<Record>>& records);
Section biosSection(const std::optional<QList<Record>>& records);
// None when the query failed; an empty section when there is no battery.
std::optional<Section> batterySection(const std::optional<QList<Record>>& records);
// Developer variables and PATH (split at `listSeparator`); none without rows.
std::optional<Section> environmentSection(const std::function<QString(const QString&)>& variable,
                                          QChar listSeparator);

// "=== 基本信息 ===", the basic rows, then each section in sectionOrder().
QString allAsText(const QList<Row>& basics, const QList<Section>& sections);

// Name of a PCI device from the pci.ids text ("Vendor Device"), or empty.
QString pciDeviceName(const QString& pciIds, const QString& vendorId, const QString& deviceId);

}  // namespace system_info
