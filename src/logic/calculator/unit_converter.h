#pragma once
// The unit converter's fixed table: six linear quantities, each unit with the
// factor into the quantity's base unit, and temperature with its own rules.
// Categories and units are listed in display order.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace unit_converter {

struct Unit {
    QString id;      // command-line id: "km", "gal_us", "C"
    QString name;    // shown name: "千米", "加仑(美)", "摄氏度(°C)"
    double factor;   // into the base unit; 0 for temperature units
};

struct Category {
    QString id;    // "length", ..., "temperature"
    QString name;  // "长度", ..., "温度"
    QList<Unit> units;
    bool isTemperature() const { return id == QLatin1String("temperature"); }
};

const QList<Category>& categories();
// By Chinese name or id; nullptr when unknown.
const Category* findCategory(const QString& nameOrId);
// By shown name or id within the category; nullptr when unknown.
const Unit* findUnit(const Category& category, const QString& nameOrId);

// The unit names of a category; empty for an unknown one.
QStringList unitNames(const QString& categoryName);
// The units selected when a category is chosen: the first as "from"; as "to" the
// second when the category has at least 4 units, else the first again.
std::pair<QString, QString> defaultUnits(const QString& categoryName);

// value × factor(from) ÷ factor(to), or the temperature rules through Celsius.
// Nothing for unknown names or a non-finite result.
std::optional<double> convert(const QString& categoryName, const QString& fromName, const QString& toName,
                              double value);

// A decimal number as typed (blanks around it ignored, exponent allowed); nothing
// for anything else, including "inf", "nan" and values too large for a double.
std::optional<double> parseNumber(const QString& text);

// The shown result: the typed text converted and formatted with up to 6 decimals;
// empty when the text is not a number or the result is not finite.
QString convertText(const QString& categoryName, const QString& fromName, const QString& toName,
                    const QString& input);

}  // namespace unit_converter
