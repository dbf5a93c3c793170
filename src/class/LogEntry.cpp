/*
 * Converts between log levels and their stored names, and turns a database row keyed by column
 * name into a LogEntry. fromMap rejects the whole row when the id or the timestamp is unusable,
 * while a missing or odd level falls back to info and missing optional columns stay empty.
 */
#include "class/LogEntry.h"

QString logLevelName(LogLevel level)
{
    switch (level) {
    case LogLevel::warning: return QStringLiteral("warning");
    case LogLevel::error: return QStringLiteral("error");
    case LogLevel::info: break;
    }
    return QStringLiteral("info");
}

LogLevel logLevelFromName(const QString& name)
{
    // The comparison is exact and case-sensitive: "Error" and an empty name both give info.
    if (name == QLatin1String("warning")) return LogLevel::warning;
    if (name == QLatin1String("error")) return LogLevel::error;
    return LogLevel::info;
}

namespace {
std::optional<QString> optionalText(const QVariant& v)
{
    // A missing key and an SQL NULL both give nullopt, so an empty string stays distinct from an
    // absent value.
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return v.toString();
}

// "2024-05-01T13:45:10.123456": Qt's ISO parser takes at most milliseconds,
// so the fraction is cut to three digits before parsing.
QDateTime parseTimestamp(const QString& text)
{
    QString t = text.trimmed();
    const int dot = t.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        int end = dot + 1;
        while (end < t.size() && t.at(end).isDigit()) ++end;
        const int digits = end - dot - 1;
        // A dot with no digits after it, as in "13:45:10.", makes the whole timestamp invalid.
        if (digits == 0) return {};
        // Example: ".123456" gives "123" and ".5" is padded to "500", so "…10.123456" parses as
        // "…10.123".
        QString frac = t.mid(dot + 1, digits).left(3);
        while (frac.size() < 3) frac.append(QLatin1Char('0'));
        t = t.left(dot + 1) + frac + t.mid(end);
    }
    QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
    // A value carrying an offset or UTC is moved to local time.
    if (dt.isValid() && dt.timeSpec() != Qt::LocalTime) dt = dt.toLocalTime();
    return dt;
}
}  // namespace

std::optional<LogEntry> LogEntry::fromMap(const QVariantMap& row)
{
    const QVariant id = row.value(QStringLiteral("id"));
    bool idOk = false;
    // Text, byte-array and double ids are rejected even when they hold an integer value; any other
    // type must convert with toLongLong.
    if (id.typeId() == QMetaType::QString || id.typeId() == QMetaType::QByteArray || id.typeId() == QMetaType::Double)
        idOk = false;
    else
        id.toLongLong(&idOk);
    if (!idOk) return std::nullopt;

    LogEntry e;
    e.timestamp = parseTimestamp(row.value(QStringLiteral("timestamp")).toString());
    if (!e.timestamp.isValid()) return std::nullopt;
    e.message = row.value(QStringLiteral("message")).toString();
    e.level = logLevelFromName(row.value(QStringLiteral("level")).toString());
    e.category = row.value(QStringLiteral("category")).toString();
    e.detail = optionalText(row.value(QStringLiteral("detail")));
    e.toolId = optionalText(row.value(QStringLiteral("tool_id")));
    e.toolName = optionalText(row.value(QStringLiteral("tool_name")));
    e.page = optionalText(row.value(QStringLiteral("page")));
    return e;
}
