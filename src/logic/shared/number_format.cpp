#include "logic/shared/number_format.h"
#include <cmath>

QString formatTrimmedFixed(double value, int decimals)
{
    if (!std::isfinite(value)) return {};
    // 'f' prints every integer digit of a large double exactly, so 1e22 gives
    // 10000000000000000000000; a cast to a 64-bit integer would be undefined there.
    QString text = QString::number(value, 'f', value == std::trunc(value) ? 0 : decimals);
    if (text.contains(QLatin1Char('.'))) {
        qsizetype end = text.size();
        while (end > 0 && text.at(end - 1) == QLatin1Char('0')) --end;
        if (end > 0 && text.at(end - 1) == QLatin1Char('.')) --end;
        text.truncate(end);
    }
    if (text == QLatin1String("-0")) return QStringLiteral("0");
    return text;
}
