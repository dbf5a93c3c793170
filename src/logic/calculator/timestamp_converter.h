#pragma once
// Unix timestamps and date-times for the timestamp converter and `tovik timestamp`.
// Date-times are formatted by hand from the milliseconds since the epoch, so
// every representable instant prints (years beyond 0–9999 with all their digits)
// and negative instants floor correctly.
#include <QString>
#include <QtGlobal>
#include <optional>

class QDate;

namespace timestamp_converter {

// The range of a date-time value: ±100 000 000 days around the epoch.
inline constexpr qint64 kMaxMillis = 8'640'000'000'000'000LL;
inline constexpr qint64 kMaxSeconds = kMaxMillis / 1000;

// An integer as typed: optional sign, then decimal digits or "0x" and hex digits.
// Leading zeros are decimal ("010" is ten). Fails on anything else and on values
// beyond the 64-bit range; `error` then holds the reason.
std::optional<qint64> parseInteger(const QString& text, QString* error = nullptr);

// "yyyy-MM-dd HH:mm:ss.zzz" of the instant, in UTC with a trailing "Z" or in
// local time (the system time zone, TZ honoured) without it.
QString formatDateTime(qint64 millis, bool utc);

// The local date-time of an instant, floored to the second: "yyyy-MM-dd HH:mm:ss".
QString formatLocalSeconds(qint64 millis);

// Integer division rounded towards minus infinity.
constexpr qint64 floorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

struct Conversion {
    enum Kind { Empty, Ok, Invalid } kind = Empty;
    QString text;  // four lines when Ok; "无效的时间戳: " and the reason when Invalid
};

// The typed timestamp (blanks around it ignored) in seconds, or milliseconds
// with `millis`: local and UTC date-time, seconds and milliseconds. Empty input
// gives Kind::Empty (the previous result stays).
Conversion convertTimestamp(const QString& input, bool millis);

// Local date and hour:minute → "秒级时间戳: …", "毫秒级时间戳: …", "日期时间: …".
QString convertDateTime(const QDate& date, int hour, int minute);

// `tovik timestamp VALUE`: 1–10 digits are seconds and 13 digits milliseconds,
// printed as the local "yyyy-MM-dd HH:mm:ss"; a local "yyyy-MM-dd HH:mm:ss"
// prints its seconds and milliseconds on two lines. Nothing for any other value.
std::optional<QString> convertForCli(const QString& value);

}  // namespace timestamp_converter
