/*
 * Converts between Unix timestamps and date-time text, keeping every instant as milliseconds since
 * the epoch. formatWall() adds a UTC offset and splits the result by floor division into whole
 * days and milliseconds of the day. civilFromDays() then turns the day count into a calendar date.
 * The local offset comes from Qt separately for each instant. parseInteger() reads the typed
 * number with an overflow check, and convertTimestamp(), convertDateTime() and convertForCli()
 * build the texts for the converter and the command line.
 */
#include "logic/calculator/timestamp_converter.h"
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <limits>

namespace timestamp_converter {
namespace {

constexpr qint64 kMillisPerDay = 86'400'000;

// Civil date of a day count since 1970-01-01 (proleptic Gregorian calendar).
void civilFromDays(qint64 days, qint64& year, int& month, int& day)
{
    // Shifts the count so that day 0 falls on March 1 of year 0. Shifted years then run from March
    // to February, and the leap day ends a shifted year.
    days += 719468;
    // 146097 is the number of days in 400 Gregorian years (400 * 365 + 97 leap days); floorDiv
    // keeps eras correct for negative counts.
    const qint64 era = floorDiv(days, 146097);
    const qint64 doe = days - era * 146097;
    // Gives the year within the era (0–399). The subtractions take out the leap days, so the last
    // day of a 4-, 100- or 400-year cycle does not start a new year.
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Gives the month index, from March (0) to February (11); each run of five months from March
    // spans 153 days.
    const qint64 mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the shifted year that began the March before, so they move
    // into the next calendar year. Day 0 gives yoe 369, mp 10 and so 1970-01-01.
    year = yoe + era * 400 + (month <= 2 ? 1 : 0);
}

QString pad(qint64 value, int width) { return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')); }

// A negative year keeps its sign outside the padding: year -1 prints as -0001.
QString yearText(qint64 year) { return year < 0 ? QLatin1Char('-') + pad(-year, 4) : pad(year, 4); }

// Wall-clock text of `millis` shifted by `offsetSeconds`.
QString formatWall(qint64 millis, qint64 offsetSeconds, bool withMillis)
{
    const qint64 wall = millis + offsetSeconds * 1000;
    // Floor division keeps inDay between 0 and 86 399 999 for instants before 1970: -1 ms gives
    // day -1 and inDay 86 399 999, that is 23:59:59.999 of the day before.
    const qint64 days = floorDiv(wall, kMillisPerDay);
    const qint64 inDay = wall - days * kMillisPerDay;
    qint64 year = 0;
    int month = 0, day = 0;
    civilFromDays(days, year, month, day);
    QString text = yearText(year) + QLatin1Char('-') + pad(month, 2) + QLatin1Char('-') + pad(day, 2) + QLatin1Char(' ')
        + pad(inDay / 3'600'000, 2) + QLatin1Char(':') + pad(inDay / 60'000 % 60, 2) + QLatin1Char(':')
        + pad(inDay / 1000 % 60, 2);
    if (withMillis) text += QLatin1Char('.') + pad(inDay % 1000, 3);
    return text;
}

qint64 localOffsetSeconds(qint64 millis)
{
    // Asks for the offset in force at that very instant, so daylight-saving changes apply instant
    // by instant.
    return QDateTime::fromMSecsSinceEpoch(millis, Qt::LocalTime).offsetFromUtc();
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<qint64> parseInteger(const QString& text, QString* error)
{
    auto fail = [&](const QString& why) -> std::optional<qint64> {
        if (error) *error = why;
        return std::nullopt;
    };
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    // "0" on its own stays decimal. "0x" with nothing after it moves i to the end and fails below
    // as not an integer.
    if (i + 1 < text.size() && text.at(i) == QLatin1Char('0')
        && (text.at(i + 1) == QLatin1Char('x') || text.at(i + 1) == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    if (i >= text.size()) return fail(QStringLiteral("不是有效的整数 \"%1\"").arg(text));
    // Accumulate the magnitude unsigned; 2^63 is allowed only with a minus sign.
    const quint64 limit = negative ? quint64(std::numeric_limits<qint64>::max()) + 1
                                   : quint64(std::numeric_limits<qint64>::max());
    quint64 magnitude = 0;
    for (; i < text.size(); ++i) {
        const int d = hexDigit(text.at(i));
        if (d < 0 || d >= base) return fail(QStringLiteral("不是有效的整数 \"%1\"").arg(text));
        // Overflow gets its own message, separate from bad digits.
        if (magnitude > (limit - quint64(d)) / quint64(base))
            return fail(QStringLiteral("超出 64 位整数范围 \"%1\"").arg(text));
        magnitude = magnitude * quint64(base) + quint64(d);
    }
    if (!negative) return qint64(magnitude);
    return magnitude == quint64(std::numeric_limits<qint64>::max()) + 1 ? std::numeric_limits<qint64>::min()
                                                                        : -qint64(magnitude);
}

QString formatDateTime(qint64 millis, bool utc)
{
    // UTC output needs no offset and is marked with "Z".
    if (utc) return formatWall(millis, 0, true) + QLatin1Char('Z');
    return formatWall(millis, localOffsetSeconds(millis), true);
}

QString formatLocalSeconds(qint64 millis)
{
    // Floors before looking up the offset, so the text and the offset refer to the same second:
    // -1500 ms becomes -2000, not -1000.
    const qint64 floored = floorDiv(millis, 1000) * 1000;
    return formatWall(floored, localOffsetSeconds(floored), false);
}

Conversion convertTimestamp(const QString& input, bool millis)
{
    const QString text = input.trimmed();
    if (text.isEmpty()) return {};
    const QString prefix = QStringLiteral("无效的时间戳: ");
    QString error;
    const std::optional<qint64> number = parseInteger(text, &error);
    // The reason from parseInteger follows the shared prefix.
    if (!number) return {Conversion::Invalid, prefix + error};
    // Checked before multiplying: seconds * 1000 overflows 64 bits beyond ~9.2e15.
    const qint64 limit = millis ? kMaxMillis : kMaxSeconds;
    // The limit is symmetric, so even -2^63, which parseInteger accepts, is rejected here.
    if (*number > limit || *number < -limit) {
        return {Conversion::Invalid,
                prefix + QStringLiteral("超出范围，时间须在 ±%1 毫秒（±%2 秒）之内").arg(kMaxMillis).arg(kMaxSeconds)};
    }
    // Seconds are multiplied only after the range check, so the product stays within 64 bits.
    const qint64 ms = millis ? *number : *number * 1000;
    return {Conversion::Ok, formatDateTime(ms, false) + QLatin1Char('\n') + QStringLiteral("UTC: ")
                                + formatDateTime(ms, true) + QLatin1Char('\n') + QStringLiteral("秒级: ")
                                + QString::number(ms / 1000) + QLatin1Char('\n') + QStringLiteral("毫秒级: ")
                                + QString::number(ms)};
}

QString convertDateTime(const QDate& date, int hour, int minute)
{
    // QDateTime reads the wall-clock time in the system time zone; the seconds line is derived
    // from the milliseconds.
    const qint64 ms = QDateTime(date, QTime(hour, minute), Qt::LocalTime).toMSecsSinceEpoch();
    return QStringLiteral("秒级时间戳: ") + QString::number(ms / 1000) + QLatin1Char('\n')
        + QStringLiteral("毫秒级时间戳: ") + QString::number(ms) + QLatin1Char('\n') + QStringLiteral("日期时间: ")
        + formatDateTime(ms, false);
}

std::optional<QString> convertForCli(const QString& value)
{
    const auto allDigits = [&] {
        for (const QChar c : value)
            if (c.unicode() < '0' || c.unicode() > '9') return false;
        return true;
    };
    const qsizetype n = value.size();
    // Eleven or twelve digits match neither form. They fall through to the date-time test, whose
    // length check they fail, so they give nothing. At most 13 digits also keeps toLongLong within
    // range.
    if (n > 0 && allDigits() && (n <= 10 || n == 13)) {
        const qint64 number = value.toLongLong();
        return formatLocalSeconds(n == 13 ? number : number * 1000);
    }
    static const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    // Only a 19-character value can have the form "yyyy-MM-dd HH:mm:ss". The blank at index 10 is
    // checked on its own, because neither fromString call sees it.
    if (n == format.size()) {
        const QDate date = QDate::fromString(value.left(10), QStringLiteral("yyyy-MM-dd"));
        const QTime time = QTime::fromString(value.mid(11), QStringLiteral("HH:mm:ss"));
        if (date.isValid() && time.isValid() && value.at(10) == QLatin1Char(' ')) {
            const qint64 ms = QDateTime(date, time, Qt::LocalTime).toMSecsSinceEpoch();
            // floorDiv rounds seconds before 1970 down, so both lines describe the same instant.
            return QString::number(floorDiv(ms, 1000)) + QLatin1Char('\n') + QString::number(ms);
        }
    }
    return std::nullopt;
}

}  // namespace timestamp_converter
