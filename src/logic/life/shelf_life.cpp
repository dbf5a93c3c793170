/*
 * Holds a fixed table of food shelf lives with a substring filter, and works out expiry dates and
 * how they are shown. expiry turns a production date and an amount in days, months or years into a
 * date. Months and years go through normalised, which moves the calendar fields and lets any
 * overflow roll forward. status compares that date with today to make a Status, whose methods give
 * the shown texts. parseAmount reads the amount field and leaves its failures for expiry to
 * reject.
 */
#include "logic/life/shelf_life.h"

namespace shelf_life {

const QList<Food>& foods()
{
    // Built on the first call and shared by every later call.
    static const QList<Food> table = {
        {QStringLiteral("牛奶(鲜)"), QStringLiteral("7天"), QStringLiteral("冷藏 2-6°C")},
        {QStringLiteral("牛奶(常温)"), QStringLiteral("6个月"), QStringLiteral("常温避光")},
        {QStringLiteral("酸奶"), QStringLiteral("21天"), QStringLiteral("冷藏 2-6°C")},
        {QStringLiteral("鸡蛋"), QStringLiteral("30-40天"), QStringLiteral("冷藏 4°C")},
        {QStringLiteral("面包(普通)"), QStringLiteral("3-7天"), QStringLiteral("常温密封")},
        {QStringLiteral("面包(全麦)"), QStringLiteral("3-5天"), QStringLiteral("常温密封")},
        {QStringLiteral("大米"), QStringLiteral("12个月"), QStringLiteral("阴凉干燥")},
        {QStringLiteral("面粉"), QStringLiteral("12个月"), QStringLiteral("阴凉干燥密封")},
        {QStringLiteral("食用油"), QStringLiteral("18个月"), QStringLiteral("阴凉避光")},
        {QStringLiteral("酱油"), QStringLiteral("18个月"), QStringLiteral("阴凉避光")},
        {QStringLiteral("醋"), QStringLiteral("24个月"), QStringLiteral("阴凉避光")},
        {QStringLiteral("盐"), QStringLiteral("长期"), QStringLiteral("干燥密封")},
        {QStringLiteral("白糖"), QStringLiteral("24个月"), QStringLiteral("干燥密封")},
        {QStringLiteral("蜂蜜"), QStringLiteral("24个月"), QStringLiteral("阴凉密封")},
        {QStringLiteral("方便面"), QStringLiteral("6个月"), QStringLiteral("常温干燥")},
        {QStringLiteral("罐头"), QStringLiteral("24-36个月"), QStringLiteral("常温")},
        {QStringLiteral("饼干"), QStringLiteral("9个月"), QStringLiteral("常温密封")},
        {QStringLiteral("薯片"), QStringLiteral("6个月"), QStringLiteral("常温密封")},
        {QStringLiteral("巧克力"), QStringLiteral("12个月"), QStringLiteral("阴凉 15-18°C")},
        {QStringLiteral("冷冻肉类"), QStringLiteral("3-12个月"), QStringLiteral("冷冻 -18°C")},
        {QStringLiteral("鲜肉(猪/牛)"), QStringLiteral("1-2天"), QStringLiteral("冷藏 0-4°C")},
        {QStringLiteral("鸡肉"), QStringLiteral("1-2天"), QStringLiteral("冷藏 0-4°C")},
        {QStringLiteral("鱼(鲜)"), QStringLiteral("1-2天"), QStringLiteral("冷藏 0-4°C")},
        {QStringLiteral("虾(鲜)"), QStringLiteral("1天"), QStringLiteral("冷藏 0-4°C")},
        {QStringLiteral("豆腐"), QStringLiteral("3-5天"), QStringLiteral("冷藏")},
        {QStringLiteral("火腿肠"), QStringLiteral("6个月"), QStringLiteral("常温")},
        {QStringLiteral("果汁(鲜榨)"), QStringLiteral("1天"), QStringLiteral("冷藏")},
        {QStringLiteral("果汁(包装)"), QStringLiteral("6-12个月"), QStringLiteral("常温避光")},
        {QStringLiteral("啤酒"), QStringLiteral("6-12个月"), QStringLiteral("阴凉避光")},
        {QStringLiteral("白酒"), QStringLiteral("长期"), QStringLiteral("阴凉密封")},
        {QStringLiteral("红酒(未开)"), QStringLiteral("3-5年"), QStringLiteral("阴凉避光横放")},
        {QStringLiteral("红酒(已开)"), QStringLiteral("3-5天"), QStringLiteral("冷藏密封")},
        {QStringLiteral("茶叶(绿茶)"), QStringLiteral("12-18个月"), QStringLiteral("密封冷藏")},
        {QStringLiteral("茶叶(红茶)"), QStringLiteral("24-36个月"), QStringLiteral("密封干燥")},
        {QStringLiteral("咖啡豆"), QStringLiteral("12个月"), QStringLiteral("密封阴凉")},
        {QStringLiteral("咖啡粉"), QStringLiteral("3个月"), QStringLiteral("密封冷藏")},
        {QStringLiteral("奶粉(未开)"), QStringLiteral("24个月"), QStringLiteral("阴凉干燥")},
        {QStringLiteral("奶粉(已开)"), QStringLiteral("30天"), QStringLiteral("密封干燥")},
        {QStringLiteral("蜜饯"), QStringLiteral("12个月"), QStringLiteral("阴凉干燥")},
        {QStringLiteral("坚果"), QStringLiteral("6个月"), QStringLiteral("密封干燥")},
        {QStringLiteral("干果"), QStringLiteral("12个月"), QStringLiteral("密封干燥")},
        {QStringLiteral("速冻水饺"), QStringLiteral("12个月"), QStringLiteral("冷冻 -18°C")},
        {QStringLiteral("冰淇淋"), QStringLiteral("6个月"), QStringLiteral("冷冻 -18°C")},
        {QStringLiteral("番茄酱"), QStringLiteral("12个月"), QStringLiteral("开封后冷藏")},
        {QStringLiteral("沙拉酱"), QStringLiteral("6个月"), QStringLiteral("开封后冷藏")},
    };
    return table;
}

QList<Food> filter(const QString& search)
{
    const QString needle = search.trimmed();
    // An empty search returns the whole table.
    if (needle.isEmpty()) return foods();
    QList<Food> rows;
    for (const Food& f : foods())
        if (f.name.contains(needle, Qt::CaseSensitive)) rows << f;
    return rows;
}

QString unitLabel(Unit u)
{
    switch (u) {
    case Unit::Days: return QStringLiteral("天");
    case Unit::Months: return QStringLiteral("月");
    case Unit::Years: return QStringLiteral("年");
    }
    return {};
}

namespace {
// (year, month, day) with month counted from any start and the day allowed past
// the month's end: both overflow into the following months and years.
std::optional<QDate> normalised(qint64 year, qint64 month, int day)
{
    // Counts months from year 0. For example, year 10 with month 14 gives 133 months, which is
    // year 11, month 2.
    const qint64 months = year * 12 + (month - 1);
    // Floor division for negative totals: -1 months gives y -1 and m 12, where truncation toward
    // zero would give y 0.
    const qint64 y = months >= 0 ? months / 12 : -((-months + 11) / 12);
    const int m = int(months - y * 12) + 1;
    // The bound keeps y well inside int before it reaches QDate.
    if (y > 1'000'000 || y < -1'000'000) return std::nullopt;  // far beyond any shelf life
    const QDate first(int(y), m, 1);
    if (!first.isValid()) return std::nullopt;
    // Adding day − 1 to the 1st lets days past the month's end roll over; day 31 in a 28-day month
    // lands on the 3rd of the next month.
    return first.addDays(day - 1);
}
}  // namespace

std::optional<QDate> expiry(const QDate& produced, qint64 amount, Unit unit)
{
    if (!produced.isValid() || amount < 1) return std::nullopt;
    // Caps the amount so the year and month arithmetic stays bounded; month or year amounts this
    // large already fail normalised's bound.
    if (amount > 100'000'000) return std::nullopt;
    switch (unit) {
    case Unit::Days: return produced.addDays(amount);
    case Unit::Months: return normalised(produced.year(), produced.month() + amount, produced.day());
    case Unit::Years: return normalised(produced.year() + amount, produced.month(), produced.day());
    }
    return std::nullopt;
}

qint64 parseAmount(const QString& text)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok, 10);
    // Text that is not a number gives 0, and negatives parse as they are; expiry rejects both
    // because it needs at least 1.
    return ok ? v : 0;
}

QString Status::expiryText() const
{
    const int y = expiry.year();
    // Years are padded to four digits and never cut, so 12345 prints whole and -50 prints "-0050".
    const QString year = y < 0 ? QStringLiteral("-%1").arg(-y, 4, 10, QLatin1Char('0'))
                               : QStringLiteral("%1").arg(y, 4, 10, QLatin1Char('0'));
    return year + QStringLiteral("-%1-%2").arg(expiry.month(), 2, 10, QLatin1Char('0')).arg(expiry.day(), 2, 10, QLatin1Char('0'));
}

QString Status::headline() const { return expired() ? QStringLiteral("已过期") : QStringLiteral("未过期"); }

QString Status::daysText() const
{
    // Expiring today already counts as expired (remainingDays 0, shown as "已过期 0 天"); a negative
    // count is shown as a positive number of days overdue.
    if (expired()) return QStringLiteral("已过期 %1 天").arg(-remainingDays);
    return QStringLiteral("距离过期还有 %1 天").arg(remainingDays);
}

std::optional<Status> status(const QDate& produced, qint64 amount, Unit unit, const QDate& today)
{
    const std::optional<QDate> date = expiry(produced, amount, unit);
    if (!date || !today.isValid()) return std::nullopt;
    // daysTo is positive when the expiry lies after today, so expiring tomorrow gives 1 and is not
    // expired.
    return Status{*date, today.daysTo(*date)};
}

}  // namespace shelf_life
