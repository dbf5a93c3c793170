#pragma once
// Typical shelf lives of common foods, and the expiry date of a product from its
// production date and shelf life, counted in calendar days.
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace shelf_life {

struct Food {
    QString name, life, storage;
};

// The built-in table, 45 rows in display order.
const QList<Food>& foods();
// Rows whose name contains the trimmed search text (case-sensitive), in table
// order; all rows for an empty search.
QList<Food> filter(const QString& search);

enum class Unit { Days, Months, Years };
QString unitLabel(Unit u);  // "天", "月", "年"

// Months and years move the calendar fields and let a day past the month's end
// roll into the next month (31 January + 1 month is 3 March, or 2 March in a leap
// year; 29 February + 1 year is 1 March). Days add calendar days. Nothing for an
// invalid date or an amount below 1.
std::optional<QDate> expiry(const QDate& produced, qint64 amount, Unit unit);

// The amount field: an integer (blanks ignored), 0 when it does not parse.
qint64 parseAmount(const QString& text);

struct Status {
    QDate expiry;
    qint64 remainingDays = 0;  // expiry date − today
    bool expired() const { return remainingDays < 1; }
    QString expiryText() const;  // "yyyy-MM-dd" (years beyond 9999 with all digits)
    QString headline() const;    // "未过期" or "已过期"
    QString daysText() const;    // "距离过期还有 N 天" or "已过期 N 天"
};

std::optional<Status> status(const QDate& produced, qint64 amount, Unit unit, const QDate& today);

}  // namespace shelf_life
