/*
 * Holds the unit converter's table and arithmetic. categories() builds the table once as a
 * function-local static, and the lookups return pointers into it that stay valid for the whole
 * run. convert() finds the category and both units by shown name or id. It then scales linearly
 * through the factors or, for temperature, goes through Celsius. convertText() wraps it with
 * parsing of the typed text and formatting of the result.
 */
#include "logic/calculator/unit_converter.h"
#include "logic/shared/number_format.h"
#include <cmath>

namespace unit_converter {

const QList<Category>& categories()
{
    // Factors are base units per unit: metres, grams, square metres, litres, metres per second and
    // bytes. Data units step by 1024, and temperature factors are not used.
    static const QList<Category> table = {
        {QStringLiteral("length"), QStringLiteral("长度"),
         {{QStringLiteral("mm"), QStringLiteral("毫米"), 0.001},
          {QStringLiteral("cm"), QStringLiteral("厘米"), 0.01},
          {QStringLiteral("m"), QStringLiteral("米"), 1},
          {QStringLiteral("km"), QStringLiteral("千米"), 1000},
          {QStringLiteral("in"), QStringLiteral("英寸"), 0.0254},
          {QStringLiteral("ft"), QStringLiteral("英尺"), 0.3048},
          {QStringLiteral("yd"), QStringLiteral("码"), 0.9144},
          {QStringLiteral("mi"), QStringLiteral("英里"), 1609.344}}},
        {QStringLiteral("weight"), QStringLiteral("重量"),
         {{QStringLiteral("mg"), QStringLiteral("毫克"), 0.001},
          {QStringLiteral("g"), QStringLiteral("克"), 1},
          {QStringLiteral("kg"), QStringLiteral("千克"), 1000},
          {QStringLiteral("t"), QStringLiteral("吨"), 1000000},
          {QStringLiteral("oz"), QStringLiteral("盎司"), 28.3495},
          {QStringLiteral("lb"), QStringLiteral("磅"), 453.592}}},
        {QStringLiteral("area"), QStringLiteral("面积"),
         {{QStringLiteral("mm2"), QStringLiteral("平方毫米"), 0.000001},
          {QStringLiteral("cm2"), QStringLiteral("平方厘米"), 0.0001},
          {QStringLiteral("m2"), QStringLiteral("平方米"), 1},
          {QStringLiteral("km2"), QStringLiteral("平方千米"), 1000000},
          {QStringLiteral("ha"), QStringLiteral("公顷"), 10000},
          {QStringLiteral("mu"), QStringLiteral("亩"), 666.667},
          {QStringLiteral("acre"), QStringLiteral("英亩"), 4046.86}}},
        {QStringLiteral("volume"), QStringLiteral("体积"),
         {{QStringLiteral("ml"), QStringLiteral("毫升"), 0.001},
          {QStringLiteral("l"), QStringLiteral("升"), 1},
          {QStringLiteral("m3"), QStringLiteral("立方米"), 1000},
          {QStringLiteral("gal_us"), QStringLiteral("加仑(美)"), 3.78541},
          {QStringLiteral("gal_uk"), QStringLiteral("加仑(英)"), 4.54609},
          {QStringLiteral("pt"), QStringLiteral("品脱"), 0.473176}}},
        {QStringLiteral("speed"), QStringLiteral("速度"),
         {{QStringLiteral("m_s"), QStringLiteral("米/秒"), 1},
          {QStringLiteral("km_h"), QStringLiteral("千米/时"), 0.277778},
          {QStringLiteral("mph"), QStringLiteral("英里/时"), 0.44704},
          {QStringLiteral("kn"), QStringLiteral("节"), 0.514444},
          {QStringLiteral("mach"), QStringLiteral("马赫"), 340.29}}},
        {QStringLiteral("data"), QStringLiteral("数据"),
         {{QStringLiteral("B"), QStringLiteral("B"), 1},
          {QStringLiteral("KB"), QStringLiteral("KB"), 1024},
          {QStringLiteral("MB"), QStringLiteral("MB"), 1048576},
          {QStringLiteral("GB"), QStringLiteral("GB"), 1073741824},
          {QStringLiteral("TB"), QStringLiteral("TB"), 1099511627776}}},
        {QStringLiteral("temperature"), QStringLiteral("温度"),
         {{QStringLiteral("C"), QStringLiteral("摄氏度(°C)"), 0},
          {QStringLiteral("F"), QStringLiteral("华氏度(°F)"), 0},
          {QStringLiteral("K"), QStringLiteral("开尔文(K)"), 0}}},
    };
    return table;
}

const Category* findCategory(const QString& nameOrId)
{
    // Searches linearly in display order, so a name or id that matches two entries returns the
    // first.
    for (const Category& c : categories())
        if (c.name == nameOrId || c.id == nameOrId) return &c;
    return nullptr;
}

const Unit* findUnit(const Category& category, const QString& nameOrId)
{
    for (const Unit& u : category.units)
        if (u.name == nameOrId || u.id == nameOrId) return &u;
    return nullptr;
}

QStringList unitNames(const QString& categoryName)
{
    QStringList names;
    if (const Category* c = findCategory(categoryName))
        for (const Unit& u : c->units) names << u.name;
    return names;
}

std::pair<QString, QString> defaultUnits(const QString& categoryName)
{
    const QStringList names = unitNames(categoryName);
    if (names.isEmpty()) return {};
    // Length (8 units) gives 毫米 → 厘米, while temperature (3 units) gives 摄氏度(°C) on both sides.
    return {names.first(), names.size() >= 4 ? names.at(1) : names.first()};
}

namespace {

// Temperature units are recognised by the symbol in their name.
double convertTemperature(const QString& from, const QString& to, double x)
{
    double c = x;
    // Any unit name without °C or °F is taken as Kelvin, on either side.
    if (from.contains(QStringLiteral("°C"))) c = x;
    else if (from.contains(QStringLiteral("°F"))) c = (x - 32) * 5 / 9;
    else c = x - 273.15;

    if (to.contains(QStringLiteral("°C"))) return c;
    // For example, 212 °F → (212 - 32) * 5 / 9 = 100 °C → 100 + 273.15 = 373.15 K.
    if (to.contains(QStringLiteral("°F"))) return c * 9 / 5 + 32;
    return c + 273.15;
}

}  // namespace

std::optional<double> convert(const QString& categoryName, const QString& fromName, const QString& toName,
                              double value)
{
    const Category* category = findCategory(categoryName);
    if (!category) return std::nullopt;
    const Unit* from = findUnit(*category, fromName);
    const Unit* to = findUnit(*category, toName);
    if (!from || !to) return std::nullopt;
    // Temperature is chosen by category id, but the units go in by shown name, since only names
    // carry the degree symbols; this lets the ids "C", "F" and "K" work as well. Linear example: 1
    // mi → km = 1 * 1609.344 / 1000 = 1.609344.
    const double result = category->isTemperature() ? convertTemperature(from->name, to->name, value)
                                                    : value * from->factor / to->factor;
    // The multiplication can overflow: 1e308 TB to B gives infinity, which is reported as no
    // result.
    if (!std::isfinite(result)) return std::nullopt;
    return result;
}

std::optional<double> parseNumber(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

QString convertText(const QString& categoryName, const QString& fromName, const QString& toName,
                    const QString& input)
{
    const std::optional<double> value = parseNumber(input);
    // Unreadable input and a failed conversion both give an empty text.
    if (!value) return {};
    const std::optional<double> result = convert(categoryName, fromName, toName, *value);
    // formatTrimmedFixed is called with 6 decimals.
    return result ? formatTrimmedFixed(*result, 6) : QString();
}

}  // namespace unit_converter
